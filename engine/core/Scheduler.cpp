/*
 * Runs coroutines as records in one vector: Start or an awaiting parent takes a slot, Step resumes
 * the coroutine, and what it awaits decides what comes next. A timed or frame wait queues an entry
 * in a list that its loop phase drains, while a child or a replacement starts within the same
 * call. Slots are reused, so handles and queued entries carry a generation, which Free raises to
 * make old ones stale. Resuming or destroying a frame can re-enter this code and grow the vector,
 * so references into m_records must not be used across Step or StopRecord.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/FramePool.h"
#include "engine/core/Time.h"

#include <utility>

namespace ih {

// Real-time waits in headless runs add up 1/30 s steps; the epsilon keeps 60 of them equal to 2 s.
static constexpr double kWakeEpsilon = 1e-6;

void* Routine::promise_type::operator new(std::size_t size) { return FramePool::Allocate(size); }
void Routine::promise_type::operator delete(void* p, std::size_t size) { FramePool::Release(p, size); }

// The source is left empty so that one Routine alone destroys a frame. Without the self check, a
// self-move would keep a destroyed handle.
Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_h) m_h.destroy();
        m_h = std::exchange(o.m_h, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_h) m_h.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    return Scheduler::Get().StartChild(parent.promise().record, child);
}

bool detail::SuspendOn(Routine::Handle h, WaitKind kind, double seconds) {
    return Scheduler::Get().Suspend(h.promise().record, kind, seconds);
}

bool detail::ReplaceWith(Routine::Handle self, Routine::Handle next) {
    return Scheduler::Get().Replace(self.promise().record, next);
}

bool RoutineHandle::running() const { return Scheduler::Get().IsRunning(*this); }

Scheduler& Scheduler::Get() {
    static Scheduler s;
    return s;
}

uint32_t Scheduler::Allocate(Component* owner, Routine::Handle h) {
    uint32_t i;
    if (!m_free.empty()) {
        i = m_free.back();
        m_free.pop_back();
    } else {
        i = uint32_t(m_records.size());
        m_records.emplace_back();
        // Each record can be free or waiting at the same time as all the others: the lists that
        // hold them grow with the records here, not when many routines first wait or end together.
        const size_t room = m_records.capacity();
        if (m_free.capacity() < room) m_free.reserve(room);
        for (WaitList* wl : {&m_nextFrame, &m_gameTime, &m_realTime, &m_endOfFrame, &m_fixed})
            if (wl->live.capacity() < room) {
                wl->live.reserve(room);
                wl->draining.reserve(room);
            }
    }
    Record& r = m_records[i];
    // The generation outlives the reset, so handles to the slot's previous routine stay stale.
    uint32_t gen = r.generation;
    r = Record{};
    r.generation = gen;
    r.h = h;
    r.owner = owner;
    r.alive = true;
    h.promise().record = i;
    if (owner) {
        uint32_t& head = owner->routineListHead();
        r.nextOfOwner = head;
        if (head != ~0u) m_records[head].prevOfOwner = i;
        head = i;
    }
    m_running++;
    return i;
}

RoutineHandle Scheduler::Start(Component* owner, Routine::Handle h) {
    if (!h) return {};
    uint32_t i = Allocate(owner, h);
    // Taken before Step, because a routine that ends in its first run frees the slot and raises
    // its generation; the handle then reads as not running.
    RoutineHandle handle{i, m_records[i].generation};
    Step(i);
    return handle;
}

bool Scheduler::IsRunning(RoutineHandle h) const {
    if (h.index >= m_records.size()) return false;
    const Record& r = m_records[h.index];
    return r.alive && r.generation == h.generation && !r.stopRequested;
}

// While running is set, StopRecord and Clear do not free the slot, so i still names this routine
// after the resume.
void Scheduler::Step(uint32_t i) {
    m_records[i].running = true;
    m_records[i].h.resume();
    // The resume may have grown m_records: index again.
    Record& r = m_records[i];
    r.running = false;
    if (r.stopRequested) Free(i);
    else if (r.h.done()) Finish(i, true);
}

void Scheduler::Finish(uint32_t i, bool resumeParent) {
    uint32_t parent = m_records[i].parent;
    Free(i);
    if (!resumeParent || parent == ~0u) return;
    Record& p = m_records[parent];
    if (!p.alive || p.stopRequested || p.kind != WaitKind::Child || p.child != i) return;
    p.child = ~0u;
    p.kind = WaitKind::None;
    // A parent still inside its own await_suspend carries on synchronously instead.
    if (!p.running) Step(parent);
}

void Scheduler::Free(uint32_t i) {
    Record& r = m_records[i];
    if (!r.alive) return;
    if (r.owner) {
        if (r.prevOfOwner != ~0u) m_records[r.prevOfOwner].nextOfOwner = r.nextOfOwner;
        else r.owner->routineListHead() = r.nextOfOwner;
        if (r.nextOfOwner != ~0u) m_records[r.nextOfOwner].prevOfOwner = r.prevOfOwner;
    }
    // The slot is released before the frame is destroyed, since destructors in the frame may call
    // back into the scheduler and must find its lists consistent.
    Routine::Handle h = r.h;
    r.h = {};
    r.owner = nullptr;
    r.alive = false;
    r.generation++;
    m_free.push_back(i);
    m_running--;
    if (h) h.destroy();
}

void Scheduler::StopRecord(uint32_t i) {
    Record& r = m_records[i];
    if (!r.alive) return;
    if (r.child != ~0u) StopRecord(r.child);
    Record& rr = m_records[i];
    if (rr.running) {
        // Its frame is on the stack right now; Step frees it once the resume returns.
        rr.stopRequested = true;
        // Unlinked here rather than in Free, so that StopAllOf, which loops until the owner's list
        // is empty, gets past a running routine, and the owner is not touched later.
        if (rr.owner) {
            if (rr.prevOfOwner != ~0u) m_records[rr.prevOfOwner].nextOfOwner = rr.nextOfOwner;
            else rr.owner->routineListHead() = rr.nextOfOwner;
            if (rr.nextOfOwner != ~0u) m_records[rr.nextOfOwner].prevOfOwner = rr.prevOfOwner;
            rr.owner = nullptr;
            rr.prevOfOwner = rr.nextOfOwner = ~0u;
        }
        return;
    }
    Free(i);
}

void Scheduler::Stop(RoutineHandle h) {
    if (IsRunning(h)) StopRecord(h.index);
}

void Scheduler::StopAllOf(Component* owner) {
    while (owner->routineListHead() != ~0u) StopRecord(owner->routineListHead());
}

bool Scheduler::Suspend(uint32_t i, WaitKind kind, double seconds) {
    Record& r = m_records[i];
    r.kind = kind;
    if (kind == WaitKind::GameTime) r.wakeAt = Time::timeAsDouble() + seconds;
    else if (kind == WaitKind::RealTime) r.wakeAt = Time::realtimeSinceStartupAsDouble() + seconds;
    r.queuedFrame = kind == WaitKind::FixedUpdate ? m_fixedTicks : Time::frameCount();
    Enqueue(i);
    return true;
}

// Stopping a routine does not search the wait lists. Its entry stays until Drain sees the
// mismatch: entry {4, 1} is dropped once slot 4 is at generation 2.
void Scheduler::Enqueue(uint32_t i) {
    Entry e{i, m_records[i].generation};
    switch (m_records[i].kind) {
    case WaitKind::NextFrame: m_nextFrame.live.push_back(e); break;
    case WaitKind::GameTime: m_gameTime.live.push_back(e); break;
    case WaitKind::RealTime: m_realTime.live.push_back(e); break;
    case WaitKind::EndOfFrame: m_endOfFrame.live.push_back(e); break;
    case WaitKind::FixedUpdate: m_fixed.live.push_back(e); break;
    default: break;
    }
}

bool Scheduler::StartChild(uint32_t parent, Routine::Handle child) {
    uint32_t c = Allocate(m_records[parent].owner, child);
    // These links must stand before Step: when the child ends at once, Finish sets the parent's
    // kind back to None, and the false returned below lets the parent carry on without suspending.
    m_records[c].parent = parent;
    m_records[parent].child = c;
    m_records[parent].kind = WaitKind::Child;
    Step(c);
    const Record& p = m_records[parent];
    return p.stopRequested || p.kind == WaitKind::Child;
}

bool Scheduler::Replace(uint32_t self, Routine::Handle next) {
    uint32_t n = Allocate(m_records[self].owner, next);
    uint32_t grand = m_records[self].parent;
    m_records[n].parent = grand;
    // The grandparent now waits for the replacement, whose Finish will resume it. The replaced
    // routine is still inside its await, so StopRecord only marks it and its own Step frees it
    // later.
    if (grand != ~0u && m_records[grand].child == self) m_records[grand].child = n;
    m_records[self].parent = ~0u;
    StopRecord(self);
    Step(n);
    return true;
}

void Scheduler::Drain(WaitList& wl, WaitKind kind) {
    // After the swap, waits queued by resumed routines land in live and are not visited in this
    // pass, so a routine that waits again in a loop cannot keep it going.
    std::swap(wl.live, wl.draining);
    std::vector<Entry>& list = wl.live;
    std::vector<Entry>& draining = wl.draining;
    const int64_t frame = Time::frameCount();
    const double gameNow = Time::timeAsDouble(), realNow = Time::realtimeSinceStartupAsDouble();
    for (size_t k = 0; k < draining.size(); ++k) {
        Entry e = draining[k];
        Record& r = m_records[e.index];
        if (!r.alive || r.generation != e.generation || r.kind != kind || r.stopRequested) continue;
        bool due;
        switch (kind) {
        case WaitKind::NextFrame: due = r.queuedFrame < frame; break;
        // A wait of 0 s queued in frame 10 is due in frame 11 at the earliest, even if a routine
        // resumed from m_nextFrame queues it just before m_gameTime is drained.
        case WaitKind::GameTime: due = r.queuedFrame < frame && gameNow + kWakeEpsilon >= r.wakeAt; break;
        case WaitKind::RealTime: due = r.queuedFrame < frame && realNow + kWakeEpsilon >= r.wakeAt; break;
        case WaitKind::FixedUpdate: due = r.queuedFrame < m_fixedTicks; break;
        default: due = true; break;
        }
        if (!due) {
            list.push_back(e);
            continue;
        }
        r.kind = WaitKind::None;
        Step(e.index);
    }
    draining.clear();
}

void Scheduler::ResumeAfterFixedStep() {
    // Counted first, so that a wait queued at tick 5 is due now, at tick 6.
    m_fixedTicks++;
    Drain(m_fixed, WaitKind::FixedUpdate);
}

void Scheduler::ResumeFramePhase() {
    Drain(m_nextFrame, WaitKind::NextFrame);
    Drain(m_gameTime, WaitKind::GameTime);
    Drain(m_realTime, WaitKind::RealTime);
}

void Scheduler::ResumeEndOfFrame() { Drain(m_endOfFrame, WaitKind::EndOfFrame); }

void Scheduler::Clear() {
    // A routine still on the stack is skipped, as a coroutine may be destroyed only while
    // suspended. Records stay in the vector so their generations go on rejecting old handles.
    for (uint32_t i = 0; i < m_records.size(); ++i)
        if (m_records[i].alive && !m_records[i].running) Free(i);
    m_nextFrame.live.clear();
    m_gameTime.live.clear();
    m_realTime.live.clear();
    m_endOfFrame.live.clear();
    m_fixed.live.clear();
}

} // namespace ih
