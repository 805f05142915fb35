#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/HeadlessSession.h"

class CanvasRenderer;
class Engine;
class Scene;

// The game in the page: one turn of the browser's animation frames at a
// time. SDL's events become the scene's input (the first finger is the
// pointer), the clock follows the frames' wall time, sound goes to the
// page's audio context once the browser lets it play, and while the page is
// hidden (or turned to portrait) nothing runs, sounds or is drawn.
class WebSession {
public:
    explicit WebSession(Engine& engine);
    ~WebSession();
    // False when no canvas could be had (the log says why).
    bool Open();
    // One frame; false once the game has quit.
    bool Step();

    // The page's history was stepped back, or Escape pressed.
    void QueueBackKey();
    void SetPagePaused(bool pause);
    // While held, taps and keys wait in SDL's queue and are taken, in order,
    // once released (the page holds them while files the game needs arrive).
    void HoldInput(bool hold) { inputHeld = hold; }
    bool LobbyTakesTaps();
    // The automation's command line, answered with its one JSON line.
    std::string Command(const std::string& line);

private:
    Scene& scene;
    HeadlessSession automation;
    std::unique_ptr<CanvasRenderer> renderer;
    bool paused = false;
    bool inputHeld = false;
    bool audioAttached = false;
    std::uint64_t lastCounter = 0;
    bool mouseHeld = false;
    std::optional<std::int64_t> finger;  // the finger that is the pointer, while it is down

    void HandleEvents();
    void AttachAudioWhenAllowed();
};
