#pragma once
#include <vector>

struct _Mix_Music;

#include "engine/audio/AudioOutput.h"

// Window mode: each voice plays on a SDL_mixer channel of the system's
// audio device; a long clip (music) streams from its file on SDL_mixer's
// one music stream instead, so it is never decoded whole. One clip streams
// at a time: the next one replaces it.
class SdlMixerOutput : public AudioOutput {
public:
    static constexpr int ChannelCount = 32;

    // Plays on the device AudioDevice has open; with none open it plays nothing.
    SdlMixerOutput();
    ~SdlMixerOutput() override;

    void Play(VoiceId voice, const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void PauseAll(bool paused) override;

private:
    // The voice each channel was last given: a channel that finished and
    // was reused must not be stopped for the voice it played before.
    std::vector<VoiceId> channelVoices;
    bool paused = false;
    VoiceId streamVoice = 0;
    _Mix_Music* stream = nullptr;

    int ChannelOf(VoiceId voice) const;
    void PlayStream(VoiceId voice, const AudioClip& clip, float volume, bool loop);
    void EndStream();
};
