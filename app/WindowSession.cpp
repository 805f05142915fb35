#include "app/WindowSession.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/GameWindow.h"
#include "app/SdlPointer.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlMixerOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/CanvasRenderer.h"

namespace {
// A frame never covers more than this, so a stall (a breakpoint, a slow
// disk) does not make timed calls and tweens jump ahead.
constexpr double MaxFrameSeconds = 0.1;
}  // namespace

WindowSession::WindowSession(Engine& engine) : scene(engine.ActiveScene()) {}

WindowSession::~WindowSession() = default;

bool WindowSession::Open() {
    renderer = OpenGameWindow();
    if (!renderer) return false;
    // Reaching a sound server or finding there is no sound card can take a
    // good part of a second: the splash starts meanwhile, in silence until
    // the device is there (nothing sounds before the splash ends).
    audioOpening = std::async(std::launch::async, [] {
        const bool opened = AudioDevice::Open(false);
        SDL_TLSCleanup();  // SDL's state for this thread (its error text): only SDL's own threads free it
        return opened;
    });
    return true;
}

int WindowSession::Run() {
    while (Step()) {}
    scene.NotifyQuit();
    return 0;
}

bool WindowSession::Step() {
    if (Application::QuitRequested() || !HandleEvents()) return false;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    if (paused) {
        // Nothing runs in the background; the clock picks up where it stopped.
        SDL_WaitEventTimeout(nullptr, 100);
        lastCounter = SDL_GetPerformanceCounter();
        return true;
    }
    ApplySleepSetting();
    AttachAudioWhenOpen();
    const Uint64 now = SDL_GetPerformanceCounter();
    if (lastCounter == 0) lastCounter = now;
    double seconds = std::min(static_cast<double>(now - lastCounter) / frequency, MaxFrameSeconds);
    lastCounter = now;
    scene.Frame(seconds);
    if (renderer->DrawFrame(scene) && ++framesShown == 1) firstFrameShownAt = ProcessClock::Now();
    ++framesDrawn;

    HoldToFrameRate(now);
    return true;
}

bool WindowSession::HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: return false;
            case SDL_KEYDOWN:
                if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
                    scene.input.QueueBackKey();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
                if (auto pointer = SdlPointer::FromMouse(event, *renderer, pointerHeld))
                    scene.input.QueuePointer(*pointer);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: scene.input.QueuePointer(SdlPointer::FromFinger(event, *renderer)); break;
            case SDL_WINDOWEVENT:
                // What the window showed may be gone (uncovered, resized, back from hiding).
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED)
                    renderer->Invalidate();
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_HIDDEN)
                    SetPaused(true);
                else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                         event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                    SetPaused(false);
                break;
            case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
            default: break;
        }
    }
    return true;
}

int WindowSession::FrameRate() const {
    int rate = std::max(Application::TargetFrameRate(), 1);
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(renderer->Window());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        rate = std::min(rate, mode.refresh_rate);
    return rate;
}

void WindowSession::HoldToFrameRate(std::uint64_t frameBegan) {
    // Each frame is due one period after the one before, not after the work
    // of this one ended, so the rate holds (vsync, where there is one, has
    // already waited inside the present). A frame that ran late starts the
    // count over rather than hurrying the next ones.
    const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto period = static_cast<std::uint64_t>(frequency / FrameRate());
    nextFrameDue =
        (nextFrameDue == 0 || frameBegan > nextFrameDue + period) ? frameBegan + period : nextFrameDue + period;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (now < nextFrameDue)
        std::this_thread::sleep_for(std::chrono::duration<double>(static_cast<double>(nextFrameDue - now) / frequency));
}

void WindowSession::AttachAudioWhenOpen() {
    if (!audioOpening.valid() || audioOpening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    if (audioOpening.get())
        AudioMixer::Instance().SetOutput(std::make_unique<SdlMixerOutput>());
    else
        Log::Error("Audio: playing without sound");
}

void WindowSession::SetPaused(bool pause) {
    if (paused == pause) return;
    paused = pause;
    AudioMixer::Instance().PauseAll(pause);
    Log::Info(pause ? "Paused in the background" : "Resumed");
}

void WindowSession::ApplySleepSetting() const {
    bool neverSleep = Application::GetSleepTimeout() == SleepTimeout::NeverSleep;
    if (neverSleep == !SDL_IsScreenSaverEnabled()) return;
    if (neverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}
