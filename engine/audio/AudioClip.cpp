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

double ChunkSeconds(const Mix_Chunk& chunk) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return 0;
    double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return chunk.alen / bytesPerSecond;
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
    Mix_Chunk* chunk = Mix_LoadWAV(fileName.c_str());
    if (!chunk) {
        Log::Error("Audio: cannot decode " + path + ": " + Mix_GetError());
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path = path;
    clip->chunk = chunk;
    clip->length = static_cast<float>(ChunkSeconds(*chunk));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::MakeSilent(std::string name, float seconds) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path = std::move(name);
    clip->length = seconds;
    return clip;
}
