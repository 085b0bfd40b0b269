#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace ih {

class Graphic;

/// An on/off switch. A click flips it; `graphic` (the check mark) is shown while on.
/// `onValueChanged` runs with the new value on every change made by a click or SetIsOn.
class Toggle final : public Selectable {
    IH_COMPONENT(Toggle)
public:
    bool isOn = false;
    /// Shown while on; hidden (still laid out) while off.
    Handle<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;
    void OnPointerClick(const PointerEventData& e) override;

    /// Sets the value; listeners run if it changed.
    void SetIsOn(bool on);
    /// Sets the value without running listeners.
    void SetIsOnWithoutNotify(bool on);

private:
    void RefreshGraphic();
};

} // namespace ih
