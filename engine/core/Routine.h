#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace ih {

/// Identifies a started routine; reads as finished once it ends or is stopped.
struct RoutineHandle {
    uint32_t index = ~0u;
    uint32_t generation = 0;
    bool running() const;
};

/// A timed routine: a C++20 coroutine owned by a component and resumed by the engine between
/// frames. Write `Routine Check() { co_await WaitForSecondsRealtime{2}; ... }` and start it with
/// Component::StartCoroutine. Frames come from a pool: steady-state starts allocate nothing.
class Routine {
public:
    struct promise_type {
        uint32_t record = ~0u;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_h(h) {}
    Routine(Routine&& o) noexcept : m_h(o.m_h) { o.m_h = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    /// Hands the frame over to the scheduler.
    Handle Release() {
        Handle h = m_h;
        m_h = {};
        return h;
    }
    explicit operator bool() const { return bool(m_h); }

    /// `co_await child;` starts the child on the same owner and waits until it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return {Release()}; }

private:
    Handle m_h;
};

enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, EndOfFrame, FixedUpdate, Child };

namespace detail {
bool SuspendOn(Routine::Handle h, WaitKind kind, double seconds);
bool ReplaceWith(Routine::Handle self, Routine::Handle next);
} // namespace detail

/// Waits game seconds (scaled time).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) { return detail::SuspendOn(h, WaitKind::GameTime, seconds); }
    void await_resume() const noexcept {}
};
/// Waits real seconds, unaffected by the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) { return detail::SuspendOn(h, WaitKind::RealTime, seconds); }
    void await_resume() const noexcept {}
};
/// Waits until the next frame's routine phase (after that frame's ticks).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) { return detail::SuspendOn(h, WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};
/// Waits until this frame has been rendered.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) { return detail::SuspendOn(h, WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};
/// Waits until after the next physics tick.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) { return detail::SuspendOn(h, WaitKind::FixedUpdate, 0); }
    void await_resume() const noexcept {}
};
/// Ends this routine and lets `next` take its place, so that whoever waited for this routine now
/// waits for `next`. A periodic routine that restarts itself this way stays one frame deep forever.
struct ReplaceWith {
    // Takes the frame at once: the awaiter temporary may be destroyed before the suspension ends.
    explicit ReplaceWith(Routine&& r) : next(r.Release()) {}
    Routine::Handle next;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) { return detail::ReplaceWith(h, next); }
    void await_resume() const noexcept {}
};

} // namespace ih
