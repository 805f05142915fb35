/*
 * Plays effects and voices through one AudioSource, created on first use, after checking the
 * effects switch. Voices also push forward an end time on the scene clock, which is how
 * VoiceSounding answers without asking the source.
 */
#include "content/AudioFX_Manager.h"

#include "content/SettingInfo.h"
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"

bool AudioFX_Manager::IsOn() {
    if (first) {
        on = SettingInfo::Instance().Load_AudioFXState();
        first = false;
    }
    return on;
}

AudioSource& AudioFX_Manager::Audio() {
    if (!myAudio) {
        AudioSource& source = Owner().AddComponent<AudioSource>();
        source.loop = false;
        source.playOnAwake = false;
        myAudio = source;
    }
    return *myAudio;
}

void AudioFX_Manager::PlayOneShot(std::shared_ptr<AudioClip> clip, float volume) {
    if (!IsOn() || !clip) return;
    Audio().PlayOneShot(std::move(clip), volume);
}

void AudioFX_Manager::Play(std::shared_ptr<AudioClip> clip) {
    if (!IsOn()) return;
    AudioSource& source = Audio();
    // Asking again for the clip already playing lets it run on; a finished one starts over.
    if (source.clip == clip && source.IsPlaying()) return;
    source.clip = std::move(clip);
    source.loop = false;
    source.Play();
}

void AudioFX_Manager::PlayLoop(std::shared_ptr<AudioClip> clip) {
    if (!IsOn()) return;
    AudioSource& source = Audio();
    source.clip = std::move(clip);
    source.loop = true;
    source.Play();
}

void AudioFX_Manager::Stop(const std::shared_ptr<AudioClip>& clip) {
    AudioSource& source = Audio();
    if (source.clip == clip) source.Stop();
}

void AudioFX_Manager::AudioStop() {
    // Reads the reference directly, as Audio() would create a source just to stop it.
    if (AudioSource* source = myAudio.Get()) source->Stop();
    voiceUntil = 0;
}

float AudioFX_Manager::PlayVoice(const std::string& path) {
    std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>(path);
    if (!clip) return 0;
    // Read now, because the clip is moved away below.
    float length = clip->length;
    // The later end wins: a 3 s voice begun at 10 lasts to 13, and a 1 s voice begun at 11 leaves
    // that unchanged.
    if (IsOn()) voiceUntil = std::max(voiceUntil, OwnerScene().clock.Time() + length);
    PlayOneShot(std::move(clip), 1);
    return length;
}

bool AudioFX_Manager::VoiceSounding() { return !OwnerScene().clock.IsDue(voiceUntil); }

std::shared_ptr<AudioClip> AudioFX_Manager::Button_FX() {
    // Loaded once and kept for later clicks.
    if (!button_FX) button_FX = Resources::Load<AudioClip>("Audio_FX/sfx_click");
    return button_FX;
}

void AudioFX_Manager::PlayButton_FX() { PlayOneShot(Button_FX(), 1); }
