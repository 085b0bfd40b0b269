#pragma once
#include <cstdint>
#include <vector>

// One chase frame: which piece of the game runs in which phase of EngineLoop::RunFrame, and where
// to look for it.
//   Fixed ticks   The scene's UpdateManager (game/framework) passes the physics tick on to the
//                 MonoCached components; each RaycastWheel (game/vehicle) casts its ray and pushes
//                 the truck's body. Bullet then simulates; contacts reach EntityCondition (ramming
//                 damage, game/weapons), Player (rammed enemies), PhysicalEnvironment (props
//                 knocked down, game/road) and the triggers of RoadTile and RoadBlock. Routines
//                 waiting for the tick follow: the chase camera (PlayerHandler::UpdateCamera), the
//                 path grid's moves (PathHandler) and the road's broadphase rebuild (RoadHandler).
//   Input         Touches, clicks and keys are read (engine/input, engine/platform) and the UI
//                 hands pointer events to its widgets (engine/ui).
//   Frame ticks   UpdateManager's frame tick: the Player steers, aims and fires its guns
//                 (FirePoint, TurretGun, RocketGun in game/weapons); each Enemy, Helicopter and
//                 RoadBlock (game/enemies) drives its state and fires; Bullet and Rocket fly;
//                 Truck and SpeedKMH read their speed. Then the routines waiting for time or a
//                 frame: road streaming (RoadHandler::CheckRoutine), enemy spawning and path
//                 updates (EnemyHandler), road events (EventHandler), the session's timers
//                 (PlayerSessionHandler), the task window and the bot (game/autoplay).
//   Late          LateUpdate callbacks: the UI widgets follow their values (Slider, Toggle,
//                 Selectable, InputField); objects destroyed in the frame go.
//   Render        The scene, then the UI canvases over it (engine/render); audio follows.
//   End of frame  Routines waiting for the end of the frame: the input handler's per-frame read
//                 (InputHandler::UpdateInputs), enemy checks (EnemyHandler), tile and roadblock
//                 resets (RoadTile, RoadBlock); then a pending scene load (the restart, the result
//                 window's OK) takes effect.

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
///   - start: pending Start callbacks of components created since the last frame;
///   - fixed ticks: each physics tick due (fixed step 0.02 s): FixedUpdate callbacks, simulation,
///     contact and trigger callbacks, routines waiting for the physics tick;
///   - input: platform events, touches, keys (EngineSystem::PollInput);
///   - frame ticks: Update callbacks, then routines waiting for a frame or for time;
///   - late: LateUpdate callbacks; deferred destruction;
///   - render;
///   - end of frame: routines waiting for the end of the frame; scene loads; deferred destruction.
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
