#pragma once
#include "engine/math/MathUtil.h"

namespace ih {

/// One pointer event as a widget receives it.
struct PointerEventData {
    int pointerId = 0;
    /// Screen pixels, y up.
    Vec2 position{0};
    /// Where the press began, screen pixels.
    Vec2 pressPosition{0};
    /// Pixels moved since the previous frame.
    Vec2 delta{0};
    /// Whether the pointer is over the widget that took the press (drags and releases).
    bool overTarget = false;
};

/// Implemented by components that take pointer presses (buttons, toggles, sliders, text fields).
/// The event system gives a press to the nearest handler on or above the topmost graphic hit, then
/// sends that same handler the drags and the release of that pointer.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) {}
    /// Every frame the pointer stays down after the press.
    virtual void OnDrag(const PointerEventData& e) {}
    /// The pointer was lifted (or taken away by the platform).
    virtual void OnPointerUp(const PointerEventData& e) {}
    /// Lifted over the widget that took the press.
    virtual void OnPointerClick(const PointerEventData& e) {}
};

} // namespace ih
