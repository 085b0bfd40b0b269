/*
 * A click or SetIsOn changes the value, updates the graphic and then notifies listeners; the other
 * paths only bring the graphic in line with isOn.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace ih {

IH_REGISTER_COMPONENT(Toggle);

void Toggle::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("isOn", isOn);
    v.Field("graphic", graphic);
}

void Toggle::Awake() {
    Selectable::Awake();
    RefreshGraphic();
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    RefreshGraphic(); // isOn is a plain field; code may have written it directly
}

void Toggle::OnPointerClick(const PointerEventData& e) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    // Set before Invoke, so a listener that reads isOn, or calls SetIsOn with the same value,
    // finds the change already made.
    isOn = on;
    RefreshGraphic();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    RefreshGraphic();
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = graphic.Get()) g->SetHidden(!isOn);
}

} // namespace ih
