#pragma once
#include "engine/core/Routine.h"

#include <vector>

namespace ih {

class Component;

/// Owns every running routine and resumes them at their phase of the frame. Records and wait lists
/// keep their capacity, so starting and finishing routines in steady play allocates nothing.
class Scheduler {
public:
    static Scheduler& Get();

    RoutineHandle Start(Component* owner, Routine::Handle h);
    void Stop(RoutineHandle h);
    void StopAllOf(Component* owner);
    bool IsRunning(RoutineHandle h) const;
    size_t runningCount() const { return m_running; }

    // Loop phases.
    void ResumeAfterFixedStep();
    void ResumeFramePhase();
    void ResumeEndOfFrame();
    /// Stops everything (tests, shutdown).
    void Clear();

    // Awaiter entry points.
    bool Suspend(uint32_t record, WaitKind kind, double seconds);
    bool StartChild(uint32_t parent, Routine::Handle child);
    bool Replace(uint32_t record, Routine::Handle next);

private:
    struct Record {
        Routine::Handle h;
        Component* owner = nullptr;
        uint32_t generation = 1;
        uint32_t parent = ~0u, child = ~0u;
        uint32_t prevOfOwner = ~0u, nextOfOwner = ~0u;
        WaitKind kind = WaitKind::None;
        double wakeAt = 0;
        int64_t queuedFrame = 0;
        bool alive = false, running = false, stopRequested = false;
    };
    struct Entry {
        uint32_t index, generation;
    };

    uint32_t Allocate(Component* owner, Routine::Handle h);
    void Step(uint32_t i);
    void Finish(uint32_t i, bool resumeParent);
    void Free(uint32_t i);
    void StopRecord(uint32_t i);
    void Enqueue(uint32_t i);
    // Each list drains through its own spare vector, so capacities stay put and steady play
    // allocates nothing.
    struct WaitList {
        std::vector<Entry> live, draining;
    };
    void Drain(WaitList& list, WaitKind kind);

    std::vector<Record> m_records;
    std::vector<uint32_t> m_free;
    WaitList m_nextFrame, m_gameTime, m_realTime, m_endOfFrame, m_fixed;
    size_t m_running = 0;
    int64_t m_fixedTicks = 0;
};

} // namespace ih
