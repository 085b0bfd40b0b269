#pragma once
#include <cstdint>
#include <vector>

namespace ih {

/// An engine service that takes part in the frame: platform events and input, the physics
/// simulation, rendering, audio. Systems run in the order of their `order` value.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Smaller runs first within each phase.
    virtual int order() const { return 0; }
    /// Start of a frame: platform events, touches, keys.
    virtual void PollInput() {}
    /// One physics tick: simulate `dt` seconds and deliver contacts and triggers.
    virtual void FixedStep(float dt) {}
    /// After the frame's ticks and late callbacks.
    virtual void Render() {}
};

/// Supplies each frame's real duration; the windowed clock also paces to the target frame rate.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    /// Real seconds since the previous frame began (sleeping first if the frame was early).
    virtual double NextFrame() = 0;
};

/// Headless: every frame lasts exactly 1/30 s of both game and real time; nothing sleeps.
class FixedFrameClock final : public FrameClock {
public:
    double NextFrame() override { return 1.0 / 30.0; }
};

/// The main loop. The frame order, written once:
///   1. pending Start callbacks;
///   2. each physics tick due (fixed step 0.02 s): FixedUpdate callbacks, simulation, contact and
///      trigger callbacks, routines waiting for the physics tick;
///   3. input;
///   4. Update callbacks, then routines waiting for a frame or for time;
///   5. LateUpdate callbacks; deferred destruction;
///   6. render;
///   7. routines waiting for the end of the frame; scene loads; deferred destruction.
class EngineLoop {
public:
    static void AddSystem(EngineSystem* s);
    static void RemoveSystem(EngineSystem* s);
    /// Runs one frame of `realDelta` seconds.
    static void RunFrame(double realDelta);
    /// Runs frames until Application::Quit, or `maxFrames` frames (< 0: no limit) or `maxSeconds`
    /// of game time (< 0: no limit). Returns the number of frames run.
    static int64_t Run(FrameClock& clock, int64_t maxFrames, double maxSeconds);
    /// Stops every routine, unloads every scene and resets the clocks (tests, shutdown).
    static void Shutdown();

    /// Asks for the game to be paused or to go on, from the next frame on (a frame never changes
    /// halfway). A paused frame still counts (frameCount), polls input (the UI answers clicks) and
    /// renders, but game time and the real time routines see stand still: no physics tick, no
    /// Update or LateUpdate, no routine resumes, sounds hold.
    static void SetPaused(bool paused) { s_pauseRequested = paused; }
    /// Whether the current frame is a paused one.
    static bool paused() { return s_paused; }
    /// Whether the next frame will be paused.
    static bool pauseRequested() { return s_pauseRequested; }

private:
    static std::vector<EngineSystem*>& Systems();
    static void RunPausedFrame();
    static inline bool s_paused = false, s_pauseRequested = false;
};

} // namespace ih
