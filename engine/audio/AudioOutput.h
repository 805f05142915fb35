#pragma once
#include <cstdint>

class AudioClip;

// Where the mixer's decisions become sound. The mixer alone decides what
// plays and until when; an output only mirrors it, so a silent output keeps
// every timing the same.
class AudioOutput {
public:
    using VoiceId = std::uint64_t;

    virtual ~AudioOutput() = default;
    virtual void Play(VoiceId voice, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void PauseAll(bool paused) = 0;
};
