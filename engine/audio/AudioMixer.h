#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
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

    // While speech sounds, everything else steps down by DuckDecibels so
    // the words stand clear: sounds already playing ramp down over
    // DuckAttack, sounds starting under the speech start low, and all come
    // back over DuckRelease after the last word. Timed on the engine clock.
    static constexpr float DuckDecibels = -10;
    static constexpr double DuckAttack = 0.08;
    static constexpr double DuckRelease = 0.35;

    static AudioMixer& Instance();

    AudioLog log;

    // Silent until the application sets its output, once at start-up.
    void SetOutput(std::unique_ptr<AudioOutput> newOutput);

    // Clips whose resource path starts with one of these folders are speech
    // ("Audio_FX/Voices/"): the game names them, the engine knows no paths.
    void SetSpeechFolders(std::vector<std::string> folders);
    bool IsSpeech(const AudioClip& clip) const;
    // The ducking gain (1 = none) at `now` of a sound started at `start`.
    float DuckGain(double start, double now) const;
    // Moves the ducking ramps on to `now`: once a frame, by the sources.
    void Refresh(double now);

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
        double start = 0;
        bool speech = false;
        float volume = 1;    // before ducking
        float duckGain = 1;  // as last given to the output
    };
    struct SpeechSpan {
        AudioOutput::VoiceId voice;
        double start, end;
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
    std::vector<std::string> speechFolders;
    std::vector<SpeechSpan> speechSpans;  // sounding speech, and speech whose release still runs
    double refreshedAt = -1;
    double prunedAt = 0;  // the latest engine time the mixer saw
    AudioOutput::VoiceId nextVoice = 1;
    bool paused = false;

    void Prune(double now);
    void Start(Voice voice, float volume, bool loop, double now);
    void ReleaseQuiet(double now);
    // A speech voice ended early releases the ducking from `now`.
    void EndVoices(std::uint64_t sourceId, bool oneShotsToo, double now);
    void Write(const AudioSource& source, AudioLog::Event event, const AudioClip* clip, double time, float volume,
               float delay = 0);
};
