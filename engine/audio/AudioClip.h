#pragma once
#include <memory>
#include <string>

struct Mix_Chunk;

// A sound in the audio device's format, decoded into memory the first time
// it is played, so sounds never played (all of them headless) cost no
// memory or start-up time. `length` comes from the file's header, the same
// whether or not a real output is open, so game timings built on it hold
// headless too.
class AudioClip {
public:
    // Decoded sound bigger than this is refused (a few minutes of stereo).
    static constexpr double MaxDecodedBytes = 64.0 * 1024 * 1024;
    // A sound longer than this (music) is streamed from its file as it
    // plays instead of decoded whole: about 5 MB less for a 30 s track.
    static constexpr float StreamSeconds = 10;

    std::string path;  // the resource path it was loaded by
    float length = 0;  // seconds

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    // "Audio_FX/sfx_click" -> resources/Audio_FX/sfx_click.ogg (or .wav);
    // null when missing, undecodable or too big.
    static std::shared_ptr<AudioClip> LoadResource(const std::string& path);
    // A clip with a length and no sound, for tests.
    static std::shared_ptr<AudioClip> MakeSilent(std::string name, float seconds);

    // The decoded sound, decoded now on first use; null for a silent clip or
    // a sound that cannot be decoded (logged once).
    Mix_Chunk* Chunk() const;
    bool IsDecoded() const { return chunk != nullptr; }
    bool Streams() const { return !file.empty() && length > StreamSeconds; }
    // The file it plays from; empty for a silent clip.
    const std::string& File() const { return file; }
    // Frees the decoded sound, halting it wherever it still plays; the next
    // Chunk() decodes it again.
    void ReleaseChunk() const;

private:
    AudioClip() = default;
    std::string file;  // empty for a silent clip
    mutable Mix_Chunk* chunk = nullptr;
    mutable bool decodeTried = false;
};
