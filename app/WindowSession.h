#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <optional>

#include "engine/app/ProcessClock.h"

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
    // Frames until the game quits or the window is closed.
    int Run();
    // One turn of the loop: the window's events, then a frame drawn unless
    // paused. False once the game quits or the window is closed.
    bool Step();

    bool IsPaused() const { return paused; }
    // Frames run, and of them those that showed something new (a still
    // screen shows nothing).
    std::uint64_t FramesDrawn() const { return framesDrawn; }
    std::uint64_t FramesShown() const { return framesShown; }
    // The process's clocks right after the first frame went to the screen.
    std::optional<ProcessClock::Reading> FirstFrameShownAt() const { return firstFrameShownAt; }
    CanvasRenderer& Renderer() const { return *renderer; }

private:
    Scene& scene;
    std::unique_ptr<CanvasRenderer> renderer;
    // The system's sound device, opening beside the first frames.
    std::future<bool> audioOpening;
    bool paused = false;
    std::uint64_t lastCounter = 0;   // when the last frame began; 0 before the first
    std::uint64_t nextFrameDue = 0;  // performance counter; 0 before the first frame
    std::uint64_t framesDrawn = 0;
    std::uint64_t framesShown = 0;
    std::optional<ProcessClock::Reading> firstFrameShownAt;
    bool pointerHeld = false;

    bool HandleEvents();
    void AttachAudioWhenOpen();
    // Frames per second: the game's target, never above the display's refresh rate.
    int FrameRate() const;
    // Sleeps until the next frame is due.
    void HoldToFrameRate(std::uint64_t frameBegan);
    void SetPaused(bool pause);
    void ApplySleepSetting() const;
};
