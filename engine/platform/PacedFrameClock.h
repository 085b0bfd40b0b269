#pragma once
#include "engine/core/EngineLoop.h"

#include <chrono>

namespace ih {

/// Windowed frames: sleeps so that frames begin no faster than Application::targetFrameRate()
/// (no cap when it is 0 or less) and returns the real time since the previous frame began. While
/// the game is paused, or the app has lost focus or gone to the background, frames come at
/// kIdleFrameRate instead.
class PacedFrameClock final : public FrameClock {
public:
    /// Frames per second while paused or in the background.
    static constexpr int kIdleFrameRate = 10;
    PacedFrameClock();
    double NextFrame() override;
    /// Starts timing afresh (after a long stall such as window creation).
    void Restart();
    /// Seconds every frame lasts whatever the time it took (0: real time, the default). With a
    /// fixed step nothing waits either, as in a headless run, so that a seeded windowed run draws
    /// the same frames every time; paused frames still come at kIdleFrameRate.
    void SetFixedStep(double seconds) { m_fixedStep = seconds > 0 ? seconds : 0; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_last;
    double m_fixedStep = 0;
};

} // namespace ih
