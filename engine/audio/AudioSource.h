#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

// Plays clips on its object: one main clip at a time (Play, PlayDelayed,
// Stop) and any number of overlapping one-shots. `IsPlaying`
// reflects the main clip only (the installed `clip` started by Play or
// PlayDelayed); one-shots overlap it and do not count. A source that is
// disabled or inactive plays nothing and stops what it played.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;          // may change while playing; applied each frame
    bool loop = false;         // read when the clip starts
    bool playOnAwake = false;  // play `clip` each time the source is enabled

    ~AudioSource() override;

    // `clip` from its start, ending the main clip that played.
    void Play();
    // Ends the main clip now and starts `clip` after `delay` seconds;
    // IsPlaying is true from this call on.
    void PlayDelayed(float delay);
    // Once at `volume * volumeScale`, overlapping; `clip` stays as it is.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1);
    // Ends the main clip, a pending delayed start and this source's one-shots.
    void Stop();
    bool IsPlaying() const;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    float appliedVolume = 1;
    bool startPending = false;

    void StartMain(std::shared_ptr<AudioClip> mainClip, double start);
};
