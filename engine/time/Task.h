#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/time/Routine.h"

// The result of background work. The worker completes it through its
// TaskCompletion; the main thread awaits it in a routine or polls it.
template <class T>
class Task {
public:
    struct State {
        std::atomic<bool> done{false};
        std::mutex mutex;
        std::optional<T> result;
    };

    Task() : state(std::make_shared<State>()) {}
    explicit Task(std::shared_ptr<State> state) : state(std::move(state)) {}

    bool IsDone() const { return state->done.load(); }
    // Only valid once IsDone().
    const T& Result() const {
        std::lock_guard lock(state->mutex);
        return *state->result;
    }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->done.load(); }
        void await_suspend(Routine::Handle routine) const {
            routine.promise().resumeWhen = [s = state] { return s->done.load(); };
        }
        T await_resume() const {
            std::lock_guard lock(state->mutex);
            return *state->result;
        }
    };
    Awaiter operator co_await() const { return Awaiter{state}; }

    const std::shared_ptr<State>& Shared() const { return state; }

private:
    std::shared_ptr<State> state;
};

template <class T>
class TaskCompletion {
public:
    TaskCompletion() : task() {}
    Task<T> GetTask() const { return task; }
    // Safe from any thread; later calls are ignored.
    void SetResult(T value) {
        auto& state = *task.Shared();
        std::lock_guard lock(state.mutex);
        if (state.done.load()) return;
        state.result = std::move(value);
        state.done.store(true);
    }

private:
    Task<T> task;
};
