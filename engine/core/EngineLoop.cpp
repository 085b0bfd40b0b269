/*
 * Drives the game frame by frame and fixes the order in which ticks, routines, systems and scene
 * loads follow each other. Run repeats RunFrame until a quit or a limit; a paused frame takes a
 * shorter path that leaves out ticks and routines.
 */
#include "engine/core/EngineLoop.h"

#include "engine/core/Application.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace ih {

std::vector<EngineSystem*>& EngineLoop::Systems() {
    static std::vector<EngineSystem*> s;
    return s;
}

void EngineLoop::AddSystem(EngineSystem* s) {
    auto& v = Systems();
    if (std::find(v.begin(), v.end(), s) != v.end()) return;
    v.push_back(s);
    // A stable sort keeps systems of equal order in the sequence they were added.
    std::stable_sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->order() < b->order(); });
}

void EngineLoop::RemoveSystem(EngineSystem* s) {
    auto& v = Systems();
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

void EngineLoop::RunPausedFrame() {
    Time::BeginPausedFrame();
    // Walked by index with the size read each time, because a system added during the call may
    // move the vector's storage.
    for (size_t i = 0; i < Systems().size(); ++i)
        Systems()[i]->PollInput();
    Lifecycle::FlushDestroyed();
    for (size_t i = 0; i < Systems().size(); ++i)
        Systems()[i]->Render();
    Lifecycle::FlushDestroyed();
}

void EngineLoop::RunFrame(double realDelta) {
    // Taken over once per frame, so a request made inside a frame waits for the next one.
    s_paused = s_pauseRequested;
    if (s_paused) {
        RunPausedFrame();
        return;
    }
    Scheduler& sched = Scheduler::Get();
    Time::BeginFrame(realDelta);
    Lifecycle::RunPendingStarts();
    while (Time::BeginFixedStepIfDue()) {
        Lifecycle::RunFixedUpdates();
        for (size_t i = 0; i < Systems().size(); ++i)
            Systems()[i]->FixedStep(Time::fixedDeltaTime());
        sched.ResumeAfterFixedStep();
        Time::EndFixedStep();
    }
    for (size_t i = 0; i < Systems().size(); ++i)
        Systems()[i]->PollInput();
    // Called again because fixed ticks and input may have created components, which need Start
    // before their first Update.
    Lifecycle::RunPendingStarts();
    Lifecycle::RunUpdates();
    sched.ResumeFramePhase();
    Lifecycle::RunLateUpdates();
    Lifecycle::FlushDestroyed();
    for (size_t i = 0; i < Systems().size(); ++i)
        Systems()[i]->Render();
    sched.ResumeEndOfFrame();
    SceneManager::ProcessPendingLoads();
    Lifecycle::FlushDestroyed();
}

int64_t EngineLoop::Run(FrameClock& clock, int64_t maxFrames, double maxSeconds) {
    int64_t frames = 0;
    while (!Application::quitRequested()) {
        if (maxFrames >= 0 && frames >= maxFrames) break;
        // The tolerance absorbs rounding: a sum of 1/30 s steps that lands just under the limit
        // does not cost an extra frame.
        if (maxSeconds >= 0 && Time::timeAsDouble() >= maxSeconds - 1e-9) break;
        RunFrame(clock.NextFrame());
        frames++;
    }
    return frames;
}

void EngineLoop::Shutdown() {
    SceneManager::UnloadAll();
    Scheduler::Get().Clear();
    Time::ResetClocks();
    // Without this a later Run would return at once with 0 frames.
    Application::ClearQuit();
    s_paused = s_pauseRequested = false;
}

} // namespace ih
