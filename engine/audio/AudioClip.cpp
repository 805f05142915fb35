#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace {
// The length from the file's header, read by the streaming decoder without
// decoding the sound; negative when it cannot tell.
double StreamedSeconds(const std::string& file) {
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    if (!music) return -1;
    double seconds = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    return seconds;
}

}  // namespace

AudioClip::~AudioClip() {
    if (chunk) Mix_FreeChunk(chunk);
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(const std::string& path) {
    auto file = Resources::FindFile(path, {".ogg", ".wav"});
    if (!file || !AudioDevice::EnsureOpen()) return nullptr;
    std::string fileName = file->string();
    // Check before decoding: a short file can hold a very long sound.
    double seconds = StreamedSeconds(fileName);
    if (seconds < 0 || seconds * AudioDevice::BytesPerSecond > MaxDecodedBytes) {
        Log::Error("Audio: refused " + path + " (unknown or too long to decode)");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path = path;
    clip->file = fileName;
    clip->length = static_cast<float>(seconds);
    return clip;
}

Mix_Chunk* AudioClip::Chunk() const {
    if (chunk || decodeTried || file.empty()) return chunk;
    decodeTried = true;
    chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) Log::Error("Audio: cannot decode " + path + ": " + Mix_GetError());
    return chunk;
}

std::shared_ptr<AudioClip> AudioClip::MakeSilent(std::string name, float seconds) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path = std::move(name);
    clip->length = seconds;
    return clip;
}
