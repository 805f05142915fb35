#include "app/web/WebSession.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <sstream>

#include "app/GameWindow.h"
#include "app/LobbyReady.h"
#include "app/SdlPointer.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlMixerOutput.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/CanvasRenderer.h"

namespace {
// As in the desktop window: a stall does not make timed calls jump ahead.
constexpr double MaxFrameSeconds = 0.1;

// clang-format off
// Browsers start an audio context suspended until the page is touched.
EM_JS(int, AudioAllowed, (), {
    const context = typeof SDL2 !== "undefined" && SDL2.audioContext;
    return context && context.state === "running" ? 1 : 0;
});
// clang-format on

}  // namespace

WebSession::WebSession(Engine& engine) : scene(engine.ActiveScene()), automation(engine) {
    // The page's clock is the browser's frames: a script may not step it.
    for (const char* name : {"wait", "frames", "screenshot"})
        automation.Runner().AddCommand(name, [name](const std::vector<std::string>&) -> nlohmann::json {
            throw ScriptError(std::string("\"") + name + "\" is not available in the page, whose clock is its frames");
        });
}

WebSession::~WebSession() = default;

bool WebSession::Open() {
    renderer = OpenGameWindow();
    if (!renderer) return false;
    // The context exists from here, suspended until the first touch; the
    // game's mixer keeps every timing meanwhile and sounds from then on.
    if (!AudioDevice::Open(false)) Log::Error("Audio: playing without sound");
    return true;
}

bool WebSession::Step() {
    if (Application::QuitRequested()) return false;
    if (!inputHeld) HandleEvents();
    if (paused) {
        lastCounter = 0;
        return true;
    }
    AttachAudioWhenAllowed();
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds =
        lastCounter == 0
            ? 0.0
            : std::min(static_cast<double>(now - lastCounter) / SDL_GetPerformanceFrequency(), MaxFrameSeconds);
    lastCounter = now;
    scene.Frame(seconds);
    renderer->DrawFrame(scene);
    return !Application::QuitRequested();
}

void WebSession::HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_KEYDOWN:
                if (!event.key.repeat && event.key.keysym.sym == SDLK_ESCAPE) QueueBackKey();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
                // A finger down is the pointer; the mouse waits until it lifts.
                if (finger) break;
                if (auto pointer = SdlPointer::FromMouse(event, *renderer, mouseHeld))
                    scene.input.QueuePointer(*pointer);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                // The first finger down is the pointer until it lifts; others touch nothing.
                if (event.type == SDL_FINGERDOWN) {
                    if (finger || mouseHeld) break;
                    finger = event.tfinger.fingerId;
                } else if (!finger || *finger != event.tfinger.fingerId) {
                    break;
                }
                if (event.type == SDL_FINGERUP) finger.reset();
                scene.input.QueuePointer(SdlPointer::FromFinger(event, *renderer));
                break;
            default: break;
        }
    }
}

void WebSession::QueueBackKey() { scene.input.QueueBackKey(); }

void WebSession::SetPagePaused(bool pause) {
    if (paused == pause) return;
    paused = pause;
    AudioMixer::Instance().PauseAll(pause);
    Log::Info(pause ? "Paused in the background" : "Resumed");
}

void WebSession::AttachAudioWhenAllowed() {
    if (audioAttached || !AudioAllowed()) return;
    audioAttached = true;
    AudioMixer::Instance().SetOutput(std::make_unique<SdlMixerOutput>());
}

bool WebSession::LobbyTakesTaps() { return ::LobbyTakesTaps(scene); }

std::string WebSession::Command(const std::string& line) {
    std::istringstream script(line);
    std::ostringstream answer;
    automation.Runner().Run(script, answer);
    std::string text = answer.str();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}
