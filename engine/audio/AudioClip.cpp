#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioFileLength.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

AudioClip::~AudioClip() {
    if (chunk) Mix_FreeChunk(chunk);
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(const std::string& path) {
    auto file = Resources::FindFile(path, {".ogg", ".wav"});
    if (!file) {
        Resources::LogFailedLoad("clip", path);
        return nullptr;
    }
    std::string fileName = file->string();
    // Check before decoding: a short file can hold a very long sound.
    const std::optional<double> seconds = AudioFileSeconds(*file);
    // The WAV decoder holds the file's data whole as well, which at a high
    // sample rate is far more than its decoded sound.
    if (!seconds || *seconds * AudioDevice::BytesPerSecond > MaxDecodedBytes ||
        static_cast<double>(AudioFileHeldBytes(*file)) > MaxDecodedBytes) {
        Resources::LogFailedLoad("clip", path, "unknown length or too long to decode");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path = path;
    clip->file = fileName;
    clip->length = static_cast<float>(*seconds);
    return clip;
}

Mix_Chunk* AudioClip::Chunk() const {
    if (chunk || decodeTried || file.empty()) return chunk;
    decodeTried = true;
    if (!AudioDevice::EnsureOpen()) return nullptr;
    chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) Log::Error("Audio: cannot decode " + path + ": " + Mix_GetError());
    return chunk;
}

void AudioClip::ReleaseChunk() const {
    if (!chunk) return;  // a sound that failed to decode stays failed, so it is logged once
    Mix_FreeChunk(chunk);
    chunk = nullptr;
    decodeTried = false;
}

std::shared_ptr<AudioClip> AudioClip::MakeSilent(std::string name, float seconds) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path = std::move(name);
    clip->length = seconds;
    return clip;
}
