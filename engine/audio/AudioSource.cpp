/*
 * Turns a source's fields and calls into requests to the shared AudioMixer. Play and PlayDelayed
 * both end in StartMain, while one-shots go straight to the mixer. The startPending flag covers
 * the gap between PlayDelayed and its timed call, and Update passes on volume changes.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Scene.h"

namespace {
constexpr const char* DelayedStart = "AudioSource.DelayedStart";
}

AudioSource::~AudioSource() { AudioMixer::Instance().Forget(Id().Packed()); }

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    CancelInvoke(DelayedStart);
    startPending = false;
    StartMain(clip, OwnerScene().clock.Time());
}

void AudioSource::PlayDelayed(float delay) {
    if (!clip || !IsActiveAndEnabled()) return;
    if (delay <= 0) {
        Play();
        return;
    }
    CancelInvoke(DelayedStart);
    AudioMixer::Instance().PlayDelayed(*this, *clip, delay);
    startPending = true;
    // The planned time, not the time of the frame in which the call fires, goes to the mixer, so a
    // late frame does not shift the start handed over.
    double start = OwnerScene().clock.Time() + delay;
    // The clip is captured now, so assigning another to `clip` during the delay does not change
    // what starts.
    Invoke(DelayedStart, delay, [this, start, delayedClip = clip] {
        startPending = false;
        StartMain(delayedClip, start);
    });
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
    if (!oneShotClip || !IsActiveAndEnabled()) return;
    AudioMixer::Instance().PlayOneShot(*this, std::move(oneShotClip), volumeScale);
}

void AudioSource::Stop() {
    CancelInvoke(DelayedStart);
    startPending = false;
    AudioMixer::Instance().Stop(*this);
}

bool AudioSource::IsPlaying() const { return startPending || AudioMixer::Instance().IsPlaying(*this); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    AudioMixer::Instance().Refresh(OwnerScene().clock.Time());
    if (volume == appliedVolume) return;
    appliedVolume = volume;
    AudioMixer::Instance().ApplyVolume(*this);
}

void AudioSource::OnDisable() {
    if (startPending || AudioMixer::Instance().SoundingVoices(*this) > 0) Stop();
}

void AudioSource::StartMain(std::shared_ptr<AudioClip> mainClip, double start) {
    // Keeps Update from sending the same volume again.
    appliedVolume = volume;
    AudioMixer::Instance().PlayMain(*this, std::move(mainClip), start);
}
