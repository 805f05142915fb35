#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioOutput.h"

class AudioClip;
class AudioSource;

// The mixer of the current engine. It decides on the engine clock of each
// source's scene what plays and until when; the output only mirrors that,
// so IsPlaying and clip lengths mean the same headless and in a window.
// Every request is also written to `log`. Main thread only, one scene at a
// time (voices are timed on the clock of the scene that asks).
class AudioMixer {
public:
    // A decoded sound that has not sounded for this long (engine clock)
    // leaves memory, and is decoded again when next played: a mission's
    // music and voices do not stay once it is over.
    static constexpr double QuietSeconds = 10;

    static AudioMixer& Instance();

    AudioLog log;

    // Silent until the application sets its output, once at start-up.
    void SetOutput(std::unique_ptr<AudioOutput> newOutput);

    // The source's main clip from `start` on, replacing the one it had.
    // `start` may lie a little before now: a delayed start due between frames.
    void PlayMain(const AudioSource& source, std::shared_ptr<AudioClip> clip, double start);
    // Ends the source's main clip and logs the start to come.
    void PlayDelayed(const AudioSource& source, const AudioClip& clip, float delay);
    // Overlaps everything else; sounds at the source's volume times `volumeScale`.
    void PlayOneShot(const AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale);
    // The source's main clip and all its one-shots.
    void Stop(const AudioSource& source);
    // Applies the source's current volume to everything it plays.
    void ApplyVolume(const AudioSource& source);
    // A source that goes away: its sounds end, nothing is logged.
    void Forget(std::uint64_t sourceId);

    bool IsPlaying(const AudioSource& source) const;              // the main clip only
    std::size_t SoundingVoices(const AudioSource& source) const;  // main clip and one-shots
    // Every voice still sounding at `now`, whichever source plays it.
    std::size_t SoundingVoices(double now) const;

    // In a window the game holds all sound while minimised. Frames stop
    // then too, so the engine clock and the model stand still with it.
    void PauseAll(bool pause);
    bool IsPaused() const { return paused; }

private:
    struct Voice {
        AudioOutput::VoiceId id;
        std::uint64_t source;
        std::shared_ptr<AudioClip> clip;
        double end;  // infinity while looping
        float volumeScale;
        bool oneShot;
    };

    friend class Engine;
    AudioMixer();

    struct Decoded {
        std::weak_ptr<AudioClip> clip;
        double lastSounding;
    };

    std::unique_ptr<AudioOutput> output;
    std::vector<Voice> voices;
    std::vector<Decoded> decoded;  // the clips the output decoded, until they are released
    AudioOutput::VoiceId nextVoice = 1;
    bool paused = false;

    void Prune(double now);
    void Start(Voice voice, float volume, bool loop, double now);
    void ReleaseQuiet(double now);
    void EndVoices(std::uint64_t sourceId, bool oneShotsToo);
    void Write(const AudioSource& source, AudioLog::Event event, const AudioClip* clip, double time, float volume,
               float delay = 0);
};
