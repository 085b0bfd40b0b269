/*
 * Follows one holding pointer at a time and tints the target graphic to match. Press, drag and
 * release update the held and over flags, then refresh the tint. LateUpdate refreshes it again, so
 * direct changes to interactable or the colours show as well.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace ih {

void Selectable::VisitFields(FieldVisitor& v) {
    v.Field("interactable", interactable);
    v.Field("targetGraphic", targetGraphic);
    v.Field("normalColor", normalColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // Dropping the hold here keeps a widget disabled in mid-press from looking pressed when it is
    // enabled again.
    m_pressed = m_pressOver = false;
    m_pressPointer = -1;
    // Clears the selection only when it is this widget, leaving another widget's selection in
    // place.
    if (EventSystem::currentSelected() == this) EventSystem::SetSelected(nullptr);
    RefreshLook();
}

void Selectable::LateUpdate() {
    RefreshLook();
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled();
}

void Selectable::RefreshLook() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (!IsInteractable())
        g->SetTint(disabledColor);
    else if (isPressed())
        g->SetTint(pressedColor);
    else
        g->SetTint(normalColor);
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable()) return;
    m_pressed = m_pressOver = true;
    m_pressPointer = e.pointerId;
    RefreshLook();
}

void Selectable::OnDrag(const PointerEventData& e) {
    if (e.pointerId != m_pressPointer) return;
    m_pressOver = e.overTarget;
    RefreshLook();
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != m_pressPointer) return;
    m_pressed = m_pressOver = false;
    m_pressPointer = -1;
    RefreshLook();
}

} // namespace ih
