#pragma once
#include "engine/core/EnumNames.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace ih {

class RectTransform;

#define IH_SLIDER_DIRECTIONS(X) X(LeftToRight) X(RightToLeft) X(BottomToTop) X(TopToBottom)
enum class SliderDirection : uint8_t { IH_SLIDER_DIRECTIONS(IH_ENUM_MEMBER) };

IH_ENUM_NAMES(SliderDirection, IH_SLIDER_DIRECTIONS)

/// A value between `minValue` and `maxValue` shown as a fill (and an optional handle). Display only
/// (a condition bar) unless `interactable` is set; then presses and drags on it set the value.
/// Display-only sliders keep their normal colours.
class Slider final : public Selectable {
    IH_COMPONENT(Slider)
public:
    Slider();
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    /// Values snap to integers.
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    /// Stretched from the start of its parent to the value.
    Handle<RectTransform> fillRect;
    /// Moved along its parent to the value.
    Handle<RectTransform> handleRect;
    /// Runs with the new value on every change made by dragging or SetValue.
    UiEvent<float> onValueChanged;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

    /// Clamps (and rounds for whole numbers), sets, and runs listeners if the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as 0..1 of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

private:
    float Clean(float v) const;
    void ApplyVisuals();
    void SetFromPointer(const Vec2& screen);
};

} // namespace ih
