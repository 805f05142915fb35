#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace {
// The window opens the device on a worker thread while the main thread draws;
// every use of the device state goes through this lock.
std::mutex deviceLock;
bool deviceOpen = false;
bool deviceSilent = false;
constexpr int BufferFrames = 1024;

void Close() {
    if (!deviceOpen) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}
}  // namespace

bool AudioDevice::Open(bool silent) {
    std::lock_guard lock(deviceLock);
    return OpenLocked(silent);
}

bool AudioDevice::OpenLocked(bool silent) {
    if (deviceOpen && deviceSilent == silent) return true;
    Close();
    if (silent)  // over SDL_AUDIODRIVER too: headless must never reach a sound card
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // back to SDL_AUDIODRIVER or SDL's own choice
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("Audio: cannot start SDL audio: ") + SDL_GetError());
        return false;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Error(std::string("Audio: no OGG decoder: ") + Mix_GetError());
    // No allowed changes: SDL converts for the hardware, our chunks keep one format.
    if (Mix_OpenAudioDevice(Frequency, AUDIO_S16SYS, Channels, BufferFrames, nullptr, 0) != 0) {
        Log::Error(std::string("Audio: cannot open the audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    deviceOpen = true;
    deviceSilent = silent;
    return true;
}

bool AudioDevice::EnsureOpen() {
    std::lock_guard lock(deviceLock);
    return deviceOpen || OpenLocked(true);
}

bool AudioDevice::IsOpen() {
    std::lock_guard lock(deviceLock);
    return deviceOpen;
}

