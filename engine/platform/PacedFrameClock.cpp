#include "engine/platform/PacedFrameClock.h"

#include "engine/core/Application.h"

#include <thread>

namespace ih {

PacedFrameClock::PacedFrameClock() : m_last(Clock::now()) {}

void PacedFrameClock::Restart() {
    m_last = Clock::now();
}

double PacedFrameClock::NextFrame() {
    int fps = Application::targetFrameRate();
    if (fps > 0) {
        auto deadline =
            m_last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        std::this_thread::sleep_until(deadline);
    }
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - m_last).count();
    m_last = now;
    return dt;
}

} // namespace ih
