#include "app/WindowAutoplay.h"

#include <SDL.h>

#include "app/GameWindow.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlMixerOutput.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/render/CanvasRenderer.h"

WindowAutoplay::WindowAutoplay(Scene& scene, ScriptRunner& runner) : scene(scene), runner(runner) {}

WindowAutoplay::~WindowAutoplay() { runner.SetFrameHook(nullptr); }

bool WindowAutoplay::Open() {
    renderer = OpenGameWindow();
    if (!renderer) return false;
    // Sounds are decoded and played as in the game's own window; without a
    // sound card on the silent device, which decodes the same.
    if (!AudioDevice::Open(false)) {
        Log::Error("Audio: playing without sound");
        AudioDevice::Open(true);
    }
    AudioMixer::Instance().SetOutput(std::make_unique<SdlMixerOutput>());
    runner.SetFrameHook([this] { ShowFrame(); });
    return true;
}

void WindowAutoplay::ShowFrame() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) throw ScriptError("the window was closed");
    renderer->DrawFrame(scene);
}
