#pragma once
#include "engine/core/EnumNames.h"
#include "engine/math/MathUtil.h"

#include <cstdint>
#include <string_view>

namespace ih {

/// Where a touch is in its life. A touch is reported Began in the frame it lands, Moved or
/// Stationary while held, and Ended (lifted) or Canceled (taken away by the platform, e.g. the app
/// was paused) in its last frame.
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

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

template <> struct EnumNames<TouchPhase> {
    static constexpr bool defined = true;
    static const char* ToName(TouchPhase p) {
        switch (p) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
        }
        return "Began";
    }
    static bool FromName(std::string_view n, TouchPhase& p) {
        for (TouchPhase v : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended,
                             TouchPhase::Canceled})
            if (n == ToName(v)) {
                p = v;
                return true;
            }
        return false;
    }
};

} // namespace ih
