#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

class Scene;

// One run of the game. It owns everything a run keeps: the table scene
// objects and Refs resolve through, the log, the random source, its scene,
// and the state of each facility that keeps some here (the mixer, the
// resources root and cache, the application's settings such as the data
// folder and the language override). The game's singletons register their
// reset with it. Dropping the engine clears all of it, so a test binary can
// make many clean runs one after another.
//
// The static accessors (Scene::Active(), Log::Info, Random::Range,
// Resources::Load, AudioMixer::Instance(), Application::…) read through the
// current engine: the most recently made one still alive. Code that makes
// none (the command-line tools) gets one on first use that lasts for the
// process. Objects must not outlive the engine they were made in.
//
// Main thread only, except the log, which any thread may write. A worker
// thread never reaches for the current engine: it reports back through the
// MainThreadQueue handed to it with its request.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();

    // The scene the engine made with itself, unless a newer one is alive.
    Scene& ActiveScene() const { return *activeScene; }

    // Tells two engines apart even when one is made where the other was.
    std::uint64_t Serial() const { return serial; }

    // This engine's state of facility T, made on first use and dropped with
    // the engine (after its scene, newest first).
    template <class T>
    T& Facility() {
        std::lock_guard lock(facilityMutex);  // recursive: T's constructor may ask for another
        for (auto& [type, state] : facilities)
            if (type == typeid(T)) return *static_cast<T*>(state.get());
        Owned made(new T(), [](void* state) { delete static_cast<T*>(state); });
        T& state = *static_cast<T*>(made.get());
        facilities.emplace_back(typeid(T), std::move(made));
        return state;
    }

    // Runs when the engine goes, after its scene and before the facilities,
    // newest first: how the game's singletons come back fresh in a new run.
    void AtTeardown(std::function<void()> reset);

private:
    friend class Object;
    friend class Log;
    friend class Random;
    friend class Scene;

    std::uint64_t serial;
    ObjectTable objects;
    Log::Book log;
    std::mt19937_64 random;
    using Owned = std::unique_ptr<void, void (*)(void*)>;
    std::recursive_mutex facilityMutex;
    std::vector<std::pair<std::type_index, Owned>> facilities;
    std::vector<std::function<void()>> teardown;
    std::unique_ptr<Scene> ownScene;
    Scene* activeScene = nullptr;

    static inline std::vector<Engine*> alive;  // in the order they were made
    static inline std::atomic<Engine*> current{nullptr};
};
