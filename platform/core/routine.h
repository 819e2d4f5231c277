// Timed sequences: C++20 coroutines owned by a component.
//
//   Routine Deal() { co_await Wait(0.5f); ... }
//   StartRoutine(Deal());
//
// A routine runs at once up to its first wait, then resumes from the engine's
// ready queue (never from inside another coroutine, so long chains cannot
// overflow the stack). Waits are counted in whole ticks of 1/60 s: a wait of
// s seconds started on frame f resumes on frame f + round(s * 60), at least
// one frame later. A routine ends with its component; one that stops itself
// (or switches its own object off) runs on to its next wait, then ends. An
// exception that leaves a routine ends that routine alone: the engine logs it.
#pragma once

#include "platform/core/coro.h"

#include <cstdint>
#include <exception>

namespace sp {

class Routine {
  public:
    struct promise_type {
        int64_t resumeTick = 0;
        std::exception_ptr error; ///< what ended the routine, if it threw
        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    explicit operator bool() const { return bool(handle_); }

  private:
    Handle handle_;
};

/// Whole ticks in `seconds` of game time, the one conversion every timer
/// uses (1 s is 60 ticks, 3.05 s is 183): the nearest whole number, at least
/// 1 for any positive time, 0 for none or less.
int64_t TicksForSeconds(float seconds);
/// Ticks from now until a wait or a delayed call of `seconds` is due: at
/// least one, so nothing started during a tick runs again in that tick.
int64_t TicksUntilDue(float seconds);
/// The engine's current tick, for awaiters.
int64_t CurrentTick();

/// `co_await Wait(seconds)`: resume after that much game time.
struct Wait {
    float seconds;
    // A constructor, not aggregate init: the web toolchain's clang 14 has no `Wait(0.5f)` for aggregates.
    constexpr Wait(float s) noexcept : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().resumeTick = CurrentTick() + TicksUntilDue(seconds);
    }
    void await_resume() const noexcept {}
};

/// `co_await NextFrame()`: resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().resumeTick = CurrentTick() + 1; }
    void await_resume() const noexcept {}
};

} // namespace sp
