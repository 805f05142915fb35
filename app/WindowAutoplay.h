#pragma once
#include <memory>

class CanvasRenderer;
class Scene;
class ScriptRunner;

// The autoplay in a window: every fixed step the script runner takes is
// drawn into the window and shown, so a seed plays the same game as
// headless, only watched. The player's taps are the only input; closing the
// window stops the run.
class WindowAutoplay {
public:
    WindowAutoplay(Scene& scene, ScriptRunner& runner);
    ~WindowAutoplay();
    // False when no window could be opened (the log says why).
    bool Open();
    CanvasRenderer& Renderer() const { return *renderer; }

private:
    Scene& scene;
    ScriptRunner& runner;
    std::unique_ptr<CanvasRenderer> renderer;

    void ShowFrame();
};
