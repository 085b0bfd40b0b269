#pragma once
#include <cstdint>

namespace ih {

/// Game and real clocks as the main loop advances them. Game time is scaled by timeScale (the game
/// never changes it); real time is not.
class Time {
public:
    /// Seconds of game time since start-up, at the start of this frame (or of this physics tick).
    static float time() { return float(s_inFixed ? s_fixedTime : s_time); }
    /// Seconds of game time the current frame covers (the fixed step inside physics ticks).
    static float deltaTime() { return s_inFixed ? s_fixedDelta : float(s_delta); }
    static float fixedDeltaTime() { return s_fixedDelta; }
    static float unscaledDeltaTime() { return float(s_realDelta); }
    /// Seconds of real time since start-up, paused frames left out (so real-time waits of game
    /// logic hold while the game is paused); in headless runs it advances 1/30 s per frame.
    static float realtimeSinceStartup() { return float(s_real); }
    static double realtimeSinceStartupAsDouble() { return s_real; }
    static double timeAsDouble() { return s_inFixed ? s_fixedTime : s_time; }
    static float timeScale() { return s_timeScale; }
    static void SetTimeScale(float s) { s_timeScale = s < 0 ? 0 : s; }
    static int64_t frameCount() { return s_frame; }
    static bool inFixedTimeStep() { return s_inFixed; }

    // Engine loop only.
    static void ResetClocks();
    static void BeginFrame(double realDelta);
    /// A frame of a paused game: counted, but no time passes on either clock.
    static void BeginPausedFrame();
    /// Starts the next physics tick if one is due by the frame's game time; false when none is.
    static bool BeginFixedStepIfDue();
    static void EndFixedStep() { s_inFixed = false; }

private:
    static inline double s_time = 0, s_delta = 0, s_real = 0, s_realDelta = 0, s_fixedTime = 0;
    static inline float s_fixedDelta = 0.02f, s_timeScale = 1.f;
    static inline int64_t s_frame = 0;
    static inline bool s_inFixed = false;
};

} // namespace ih
