#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "flow/MonoSingleton.h"

// The music channel: one looping clip at a time. Switched off, the music
// stops at once and the clip stays installed for when it comes back on.
class BGM_Manager : public MonoSingleton<BGM_Manager> {
public:
    // Read from the settings the first time it is asked in a run.
    bool IsOn();
    // Off stops the source; on starts the installed clip unless it plays.
    void SetIsOn(bool value);

    AudioSource& Audio();

    // Changes nothing when `clip` is installed already, playing or not.
    void Play(std::shared_ptr<AudioClip> clip);
    // With the music off the clip is installed and the volume left alone.
    void Play(std::shared_ptr<AudioClip> clip, float volume);
    void SetVolume(float v);
    // Uninstalls the clip, so a later Play of the same clip starts it again.
    void Stop();

private:
    bool first = true;
    bool on = false;
    Ref<AudioSource> myAudio;

    void Change(std::shared_ptr<AudioClip> clip, const float* volume);
};
