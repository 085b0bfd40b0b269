/*
 * Holds a number belonging to a range, shows it through the anchors of the fill and handle, and
 * maps pointer positions back to it. The setters pass their input through Clean, and ApplyVisuals
 * places the parts by normalizedValue. Presses and drags go through SetFromPointer and
 * SetNormalizedValue to SetValue, so listeners hear of them just as they do of calls from code.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ih {

IH_REGISTER_COMPONENT(Slider);

Slider::Slider() {
    interactable = false;
    // A copy, so the disabled look is not dimmed; a later change to normalColor does not carry
    // over.
    disabledColor = normalColor;
}

void Slider::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("minValue", minValue);
    v.Field("maxValue", maxValue);
    v.Field("value", value);
    v.Field("wholeNumbers", wholeNumbers);
    v.Field("direction", direction);
    v.Field("fillRect", fillRect);
    v.Field("handleRect", handleRect);
}

void Slider::Awake() {
    Selectable::Awake();
    // Brings a loaded value into range without running listeners.
    value = Clean(value);
    ApplyVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    ApplyVisuals(); // value is a plain field; code may have written it directly
}

float Slider::Clean(float v) const {
    // Sorted because the fields may be given in descending order and std::clamp needs lo <= hi.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // Clamping would not remove a NaN; infinities also become the lower bound.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Clean(v);
    // A held pointer that does not change the value causes no repeated notifications.
    if (v == value) return;
    value = v;
    ApplyVisuals();
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clean(v);
    ApplyVisuals();
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0;
    // Descending ranges work too: from 10 to 0, value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((Clean(value) - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f));
}

void Slider::ApplyVisuals() {
    float t = normalizedValue();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* f = fillRect.Get()) {
        // Both axes are reset first, so a changed direction leaves no trim on the old axis.
        // Reversed at t 0.25, the fill spans 0.75 to 1.
        f->anchorMin = Vec2(0);
        f->anchorMax = Vec2(1);
        if (reversed)
            f->anchorMin[axis] = 1 - t;
        else
            f->anchorMax[axis] = t;
    }
    if (RectTransform* h = handleRect.Get()) {
        float p = reversed ? 1 - t : t;
        h->anchorMin[axis] = h->anchorMax[axis] = p;
        h->anchorMin[1 - axis] = 0;
        h->anchorMax[1 - axis] = 1;
    }
}

void Slider::SetFromPointer(const Vec2& screen) {
    // The fill (or handle) moves inside its parent; that parent is the track the pointer slides on.
    RectTransform* track = nullptr;
    for (RectTransform* r : {fillRect.Get(), handleRect.Get()})
        if (r && r->transform()->parent())
            if ((track = r->transform()->parent()->gameObject()->GetComponent<RectTransform>())) break;
    // Without a usable parent rectangle, the slider's own rectangle is the track.
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    Vec2 local;
    if (!track->ScreenPointToLocalPoint(screen, local)) return;
    UiRect r = track->rect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float len = vertical ? r.height : r.width;
    if (len <= 0) return;
    // Both terms are measured from the pivot: width 200, pivot 0.5 and local.x 50 give (50 + 100)
    // / 200 = 0.75.
    float t = vertical ? (local.y - r.y) / len : (local.x - r.x) / len;
    SetNormalizedValue(reversed ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    Selectable::OnDrag(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

} // namespace ih
