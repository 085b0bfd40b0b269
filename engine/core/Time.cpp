#include "engine/core/Time.h"

namespace ih {

void Time::ResetClocks() {
    s_time = s_delta = s_real = s_realDelta = s_fixedTime = 0;
    s_frame = 0;
    s_inFixed = false;
    s_timeScale = 1.f;
}

void Time::BeginFrame(double realDelta) {
    // A stalled frame (debugger, window drag) must not release an avalanche of physics ticks.
    constexpr double kMaxDelta = 1.0 / 3.0;
    double d = realDelta > kMaxDelta ? kMaxDelta : realDelta;
    s_realDelta = realDelta;
    s_real += realDelta;
    s_delta = d * s_timeScale;
    s_time += s_delta;
    s_frame++;
}

void Time::BeginPausedFrame() {
    s_realDelta = 0;
    s_delta = 0;
    s_frame++;
}

bool Time::BeginFixedStepIfDue() {
    // Epsilon keeps 1/30 s frames from drifting a tick late through rounding.
    if (s_fixedTime + s_fixedDelta > s_time + 1e-9) return false;
    s_fixedTime += s_fixedDelta;
    s_inFixed = true;
    return true;
}

} // namespace ih
