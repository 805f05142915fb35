#pragma once
#include "engine/audio/AudioOutput.h"

// Headless: nothing is heard; the mixer's model still runs in full.
class SilentOutput : public AudioOutput {
public:
    void Play(VoiceId, const AudioClip&, float, bool) override {}
    void Stop(VoiceId) override {}
    void SetVolume(VoiceId, float) override {}
    void PauseAll(bool) override {}
};
