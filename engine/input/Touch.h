#pragma once
#include "engine/core/EnumNames.h"
#include "engine/math/MathUtil.h"

#include <cstdint>
#include <string_view>

namespace ih {

/// Where a touch is in its life. A touch is reported Began in the frame it lands, Moved or
/// Stationary while held, and Ended (lifted) or Canceled (taken away by the platform, e.g. the app
/// was paused) in its last frame.
#define IH_TOUCH_PHASES(X) X(Began) X(Moved) X(Stationary) X(Ended) X(Canceled)
enum class TouchPhase : uint8_t { IH_TOUCH_PHASES(IH_ENUM_MEMBER) };

/// One finger on the screen (on desktop the left mouse button is one as well).
struct Touch {
    /// Small number, unique among the current touches: the lowest free one when the touch began.
    int fingerId = 0;
    /// Screen pixels, origin at the bottom-left corner, y up.
    Vec2 position{0};
    /// Pixels moved since the previous frame (0 in the Began frame).
    Vec2 deltaPosition{0};
    /// Where the touch began, screen pixels.
    Vec2 startPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

IH_ENUM_NAMES(TouchPhase, IH_TOUCH_PHASES)

} // namespace ih
