#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/time/MainThreadQueue.h"
#include "engine/time/Routine.h"

// The result of background work, read on the main thread: a routine awaits
// it (`int n = co_await task;`) or code polls IsDone. The worker completes it
// through its TaskCompletion, which posts the result to the MainThreadQueue
// it was made with, so the result arrives the way every other piece of
// background work does.
template <class T>
class Task {
public:
    struct State {
        std::optional<T> result;  // main thread only
    };

    Task() : state(std::make_shared<State>()) {}

    bool IsDone() const { return state->result.has_value(); }
    // Only valid once IsDone().
    const T& Result() const { return *state->result; }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->result.has_value(); }
        void await_suspend(Routine::Handle routine) const {
            routine.promise().resumeWhen = [s = state] { return s->result.has_value(); };
        }
        T await_resume() const { return *state->result; }
    };
    Awaiter operator co_await() const { return Awaiter{state}; }

    const std::shared_ptr<State>& Shared() const { return state; }

private:
    std::shared_ptr<State> state;
};

template <class T>
class TaskCompletion {
public:
    explicit TaskCompletion(MainThreadQueue& queue) : queue(queue) {}
    Task<T> GetTask() const { return task; }
    // Safe from any thread; the result lands on the main thread when the
    // queue is next drained. Later results are ignored.
    void SetResult(T value) {
        auto result = std::make_shared<T>(std::move(value));
        queue.Post([state = task.Shared(), result] {
            if (!state->result) state->result = std::move(*result);
        });
    }

private:
    MainThreadQueue& queue;
    Task<T> task;
};
