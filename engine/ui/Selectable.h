#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/PointerHandler.h"

namespace ih {

class Graphic;
class UiInput;

/// Base of the interactive widgets: the interactable flag and the colour look of the target
/// graphic (normal, pressed while a pointer holds it, dimmed when not interactable). The event
/// system selects the selectable that takes a press; a selected one receives keyboard input.
class Selectable : public Component, public PointerHandler {
public:
    Selectable() { UseTicks(kTickLate); }
    bool interactable = true;
    /// The graphic that shows the look; the Graphic on the same object when not set.
    Handle<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.7f, 0.7f, 0.7f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// Interactable, enabled and on an active object.
    bool IsInteractable() const;
    /// A pointer holds it and is over it.
    bool isPressed() const { return m_pressed && m_pressOver; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    /// Selection (the event system calls these).
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    /// Each frame while selected, after the pointers.
    virtual void OnUpdateSelected(UiInput& input) {}

protected:
    /// Applies the current look to the target graphic now.
    void RefreshLook();

private:
    bool m_pressed = false, m_pressOver = false;
    int m_pressPointer = -1;
};

} // namespace ih
