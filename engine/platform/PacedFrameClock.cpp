#include "engine/platform/PacedFrameClock.h"

#include "engine/core/Application.h"
#include "engine/platform/ApplicationEvents.h"

#include <thread>

namespace ih {

PacedFrameClock::PacedFrameClock() : m_last(Clock::now()) {}

void PacedFrameClock::Restart() {
    m_last = Clock::now();
}

double PacedFrameClock::NextFrame() {
    int fps = Application::targetFrameRate();
    // A paused game or an app in the background only has to notice the way back: a few frames a
    // second keep the pause window answering while the processor rests.
    const bool idle = EngineLoop::pauseRequested() || ApplicationEvents::isPaused();
    if (idle)
        fps = kIdleFrameRate;
    else if (m_fixedStep > 0)
        fps = 0;
    if (fps > 0) {
        auto deadline =
            m_last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        std::this_thread::sleep_until(deadline);
    }
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - m_last).count();
    m_last = now;
    return m_fixedStep > 0 ? m_fixedStep : dt;
}

} // namespace ih
