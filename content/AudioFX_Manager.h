#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "flow/MonoSingleton.h"

// The effects channel: clicks, game sounds, voices and spoken letters and
// words, mostly as overlapping one-shots. Switched off, it refuses new
// sounds and lets those already playing finish.
class AudioFX_Manager : public MonoSingleton<AudioFX_Manager> {
public:
    // Read from the settings the first time it is asked in a run.
    bool IsOn();
    // Only changes the switch; the settings store saves and applies it.
    void SetIsOn(bool value) { on = value; }

    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volume);
    // Not restarted while that clip is installed and playing.
    void Play(std::shared_ptr<AudioClip> clip);
    void PlayLoop(std::shared_ptr<AudioClip> clip);
    void Stop(const std::shared_ptr<AudioClip>& clip);
    // Silences the installed clip and every one-shot still sounding.
    void AudioStop();
    // The clip's length in seconds, also when effects are off; 0 without a clip.
    float PlayVoice(const std::string& path);
    // Whether a voice started by PlayVoice is still sounding.
    bool VoiceSounding();
    void PlayButton_FX();

private:
    bool first = true;
    bool on = false;
    double voiceUntil = 0;  // on the scene clock
    Ref<AudioSource> myAudio;
    std::shared_ptr<AudioClip> button_FX;

    // Made on first need, so a run with effects off never makes one.
    AudioSource& Audio();
    std::shared_ptr<AudioClip> Button_FX();
};
