#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace ih {

/// A push button. `onClick` runs its listeners in order when a press is released over the button
/// while it is interactable. `onPress` / `onRelease` bracket a hold (controls that act while held);
/// a release always follows a press, even if the button stops being interactable meanwhile.
class Button final : public Selectable {
    IH_COMPONENT(Button)
public:
    UiEvent<> onClick;
    UiEvent<> onPress;
    UiEvent<> onRelease;

    /// Presses the button from code (bots, keyboard shortcuts): runs onClick if interactable.
    void Press();
    /// Number of clicks delivered since the button was created.
    int clickCount() const { return m_clicks; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override;

private:
    int m_clicks = 0;
    int m_holdPointer = -1;
};

} // namespace ih
