#pragma once
#include "engine/core/EngineLoop.h"

#include <memory>
#include <string>

namespace ih {

/// What a run needs from the platform: a window (or none), its frame clock, and shutdown.
class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    /// Opens the window / devices; false with a one-line reason when it cannot.
    virtual bool Open(std::string& error) = 0;
    /// After a failed Open: true when a display was found but refused what the settings asked of
    /// it, so the run is a failure rather than one without a display.
    virtual bool refusedOnDisplay() const { return false; }
    virtual FrameClock& clock() = 0;
    virtual void Close() {}
};

using PlatformFactory = std::unique_ptr<PlatformBackend> (*)();

/// The platform module registers its windowed backend here at start-up; without one, windowed
/// runs are refused with a message.
class Platform {
public:
    static void SetWindowedFactory(PlatformFactory f) { s_windowed = f; }
    static std::unique_ptr<PlatformBackend> CreateWindowed() { return s_windowed ? s_windowed() : nullptr; }

private:
    static inline PlatformFactory s_windowed = nullptr;
};

} // namespace ih
