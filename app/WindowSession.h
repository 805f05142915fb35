#pragma once
#include <memory>

class CanvasRenderer;
class Engine;
class Scene;

// The game in a desktop window: SDL events become the scene's input, the
// clock follows wall time at the target frame rate, sound goes to the audio
// device, and everything pauses while the window is minimised or hidden.
class WindowSession {
public:
    explicit WindowSession(Engine& engine);
    ~WindowSession();
    // False when no window could be opened (the log says why).
    bool Open();
    int Run();

private:
    Scene& scene;
    std::unique_ptr<CanvasRenderer> renderer;
    bool paused = false;
    bool pointerHeld = false;

    bool HandleEvents();
    void SetPaused(bool pause);
    void ApplySleepSetting() const;
};
