#include "content/BGM_Manager.h"

#include "content/SettingInfo.h"
#include "engine/core/GameObject.h"

bool BGM_Manager::IsOn() {
    if (first) {
        SettingInfo::Instance().Load_BGMState();  // applies the stored choice through SetIsOn
        first = false;
    }
    return on;
}

void BGM_Manager::SetIsOn(bool value) {
    on = value;
    AudioSource& source = Audio();
    if (!value)
        source.Stop();
    else if (!source.IsPlaying())
        source.Play();
}

AudioSource& BGM_Manager::Audio() {
    if (!myAudio) {
        AudioSource& source = Owner().AddComponent<AudioSource>();
        source.loop = true;
        source.playOnAwake = false;
        source.volume = 1;
        myAudio = source;
    }
    return *myAudio;
}

void BGM_Manager::Change(std::shared_ptr<AudioClip> clip, const float* volume) {
    AudioSource& source = Audio();
    if (source.clip == clip) return;
    // Read the switch before installing: its first read in a run starts the
    // installed clip, which must not be the new one yet.
    bool play = IsOn();
    source.clip = std::move(clip);
    if (!play) {
        // Kept for when the music is switched on: it must come back at the
        // screen's volume, not at whatever the source had before.
        if (volume) source.volume = *volume;
        return;
    }
    source.Stop();
    if (volume) source.volume = *volume;
    source.Play();
}

void BGM_Manager::Play(std::shared_ptr<AudioClip> clip) { Change(std::move(clip), nullptr); }

void BGM_Manager::Play(std::shared_ptr<AudioClip> clip, float volume) { Change(std::move(clip), &volume); }

void BGM_Manager::SetVolume(float v) { Audio().volume = v; }

void BGM_Manager::Stop() {
    AudioSource& source = Audio();
    source.clip = nullptr;
    source.Stop();
}
