#pragma once
#include "engine/compat/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

class RoutineRunner;

// Shared between a running routine and the handles to it.
struct RoutineState {
    bool done = false;
    std::vector<std::weak_ptr<RoutineState>> children;  // routines it awaits
};

// A frame-stepped coroutine: `co_await Wait(1.0)`, `co_await NextFrame()`,
// `co_await task`, `co_await OtherRoutine()`. Started by RoutineRunner::Start
// (components: StartRoutine); it runs at once up to its first wait.
class Routine {
public:
    struct promise_type {
        std::function<bool()> resumeWhen;
        ObjectId owner;                   // the routine ends once this object is gone
        RoutineRunner* runner = nullptr;  // set when it starts; its waits read that runner's clock
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Kept for the runner, which logs it; the routine ends there.
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    Handle Release() { return std::exchange(handle, {}); }

    // Awaiting a routine runs it under the same owner; the caller goes on
    // once it has finished.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    explicit Routine(Handle handle) : handle(handle) {}
    Handle handle;
};

// What StartRoutine gives back: tells whether the routine still runs, and
// stops it through the runner.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state(std::move(state)) {}
    bool IsRunning() const { return state && !state->done; }
    const std::shared_ptr<RoutineState>& State() const { return state; }

private:
    std::shared_ptr<RoutineState> state;
};

// Resumes the routine once the clock has advanced by `seconds`, never in the
// frame it started waiting.
struct Wait {
    explicit Wait(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Resumes the routine in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};
