#pragma once
#include <iosfwd>
#include <memory>

#include "engine/automation/ScriptRunner.h"

class CanvasRenderer;
class Engine;
class Scene;

// A run without a window: silent audio, the fixed-step clock, and the
// automation script with every command the engine offers.
class HeadlessSession {
public:
    explicit HeadlessSession(Engine& engine);
    ~HeadlessSession();
    int Run(std::istream& script, std::ostream& out);
    // Every command of the session, for running them one at a time in-process.
    ScriptRunner& Runner() { return runner; }
    // Screenshots drawn by this renderer (a window's) instead of an
    // offscreen one of the session's own.
    void SetScreenshotRenderer(CanvasRenderer* given) { screenshotRenderer = given; }

private:
    Scene& scene;
    ScriptRunner runner;
    std::unique_ptr<CanvasRenderer> renderer;
    CanvasRenderer* screenshotRenderer = nullptr;
};
