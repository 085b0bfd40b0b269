/*
 * Turns pointer input into click and hold events. m_holdPointer is the id of the pointer holding
 * the button, or -1, and pairs onRelease with an earlier onPress.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeRegistry.h"

namespace ih {

IH_REGISTER_COMPONENT(Button);

void Button::Press() {
    if (!IsInteractable()) return;
    m_clicks++;
    onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // A second finger cannot take over a hold; its release then fails the id test in OnPointerUp.
    if (!IsInteractable() || m_holdPointer >= 0) return;
    m_holdPointer = e.pointerId;
    onPress.Invoke();
}

void Button::OnPointerUp(const PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (e.pointerId != m_holdPointer) return;
    m_holdPointer = -1;
    onRelease.Invoke();
}

void Button::OnPointerClick(const PointerEventData& e) {
    Press();
}

void Button::OnDisable() {
    Selectable::OnDisable();
    // A hidden control must not stay held.
    if (m_holdPointer >= 0) {
        m_holdPointer = -1;
        onRelease.Invoke();
    }
}

} // namespace ih
