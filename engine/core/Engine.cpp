/*
 * Builds and tears down a run, and tracks which living engine is current.
 */
#include "engine/core/Engine.h"

#include "engine/core/Scene.h"

namespace {
std::atomic<std::uint64_t> engineSerial{0};
}  // namespace

Engine::Engine() : serial(++engineSerial), random(std::random_device{}()) {
    objects.engine = static_cast<std::uint32_t>(serial);
    alive.push_back(this);
    // Set before the scene is made, so Current() already gives this engine while the scene is
    // constructed.
    current = this;
    ownScene = std::make_unique<Scene>();
}

Engine::~Engine() {
    ownScene.reset();
    while (!teardown.empty()) {
        // Taken off the list before it runs, so a reset may register another, which this loop then
        // runs too.
        auto reset = std::move(teardown.back());
        teardown.pop_back();
        reset();
    }
    while (!facilities.empty()) facilities.pop_back();
    std::erase(alive, this);
    current = alive.empty() ? nullptr : alive.back();
}

Engine& Engine::Current() {
    if (Engine* engine = current.load()) return *engine;
    // Kept for the rest of the process, like the tools that use it.
    static Engine* const processEngine = new Engine();
    return *processEngine;
}

void Engine::AtTeardown(std::function<void()> reset) { teardown.push_back(std::move(reset)); }
