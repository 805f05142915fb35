/*
 * Keeps a list of voices, each with an end time on the engine clock, and passes starts, stops,
 * volumes and pauses to an output that is never asked what is playing. The play, stop and volume
 * requests first prune to the current time, then change the voices and write to the log. Start
 * gives a new voice its ducking gain and Refresh moves the gains along, both reading speechSpans,
 * where speech stays listed until its release has run out. Decoded clips are watched through weak
 * pointers and leave memory after a quiet time.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {
double Now(const AudioSource& source) { return source.OwnerScene().clock.Time(); }

// A clip ends in the frame that reaches its end, as timed calls do.
bool Sounding(double end, double now) { return !Clock::IsDue(now, end); }
}  // namespace

AudioMixer& AudioMixer::Instance() { return Engine::Current().Facility<AudioMixer>(); }

AudioMixer::AudioMixer() : output(std::make_unique<SilentOutput>()) {}

void AudioMixer::SetOutput(std::unique_ptr<AudioOutput> newOutput) {
    output = std::move(newOutput);
    // The pause state goes first, so a loop handed over below meets an output that already knows
    // it. Loops keep their voice ids, so later Stop and SetVolume calls still name them.
    output->PauseAll(paused);
    // A loop (the screen's music) goes on for good: one already sounding
    // when an output arrives (the page's sound starts on its first touch)
    // is heard from then on. Clips with an end are left to end unheard.
    for (const Voice& voice : voices)
        if (voice.end == std::numeric_limits<double>::infinity())
            output->Play(voice.id, *voice.clip, voice.volume * voice.duckGain, true);
}

void AudioMixer::SetSpeechFolders(std::vector<std::string> folders) { speechFolders = std::move(folders); }

bool AudioMixer::IsSpeech(const AudioClip& clip) const {
    return std::any_of(speechFolders.begin(), speechFolders.end(),
                       [&](const std::string& folder) { return clip.path.starts_with(folder); });
}

// Takes the deepest of the spans, so overlapping speech does not duck twice. With speech from 10
// to 12, a sound started at 5 is at half depth at 10.04: -5 dB, a gain of about 0.56. A sound
// started at 11 has the full -10 dB at once.
float AudioMixer::DuckGain(double start, double now) const {
    double depth = 0;  // 1 = ducked by the whole DuckDecibels
    for (const SpeechSpan& span : speechSpans) {
        if (now < span.start) continue;
        // The attack stops growing at the span's end: speech cut off after 0.04 s takes a sound
        // already playing no further than half depth.
        double attack =
            start >= span.start ? 1 : std::clamp((std::min(now, span.end) - span.start) / DuckAttack, 0.0, 1.0);
        double release = now <= span.end ? 1 : std::clamp(1 - (now - span.end) / DuckRelease, 0.0, 1.0);
        depth = std::max(depth, std::min(attack, release));
    }
    return static_cast<float>(std::pow(10.0, DuckDecibels * depth / 20));
}

void AudioMixer::Refresh(double now) {
    // A second call at the same engine time has nothing left to move.
    if (now == refreshedAt) return;
    refreshedAt = now;
    Prune(now);
    for (Voice& voice : voices) {
        if (voice.speech) continue;
        float gain = DuckGain(voice.start, now);
        // Compared with the gain last sent, not the last one computed, so small steps add up until
        // they are worth sending.
        if (std::abs(gain - voice.duckGain) < 1e-4f) continue;
        voice.duckGain = gain;
        output->SetVolume(voice.id, voice.volume * gain);
    }
}

void AudioMixer::PlayMain(const AudioSource& source, std::shared_ptr<AudioClip> clip, double start) {
    double now = Now(source);
    Prune(now);
    // This comes before the null check: playing no clip still ends the old main clip, but logs
    // nothing. One-shots go on.
    EndVoices(source.Id().Packed(), false, now);
    if (!clip) return;
    // Counted from start, not now: a 1 s clip due at 9.98 ends at 10.98 even when the frame comes
    // at 10.
    double end = source.loop ? std::numeric_limits<double>::infinity() : start + clip->length;
    Write(source, AudioLog::Event::Play, clip.get(), start, source.volume);
    if (!Sounding(end, now)) return;  // a short clip whose delayed start fell between frames
    Voice voice{nextVoice++, source.Id().Packed(), std::move(clip), end, 1, false};
    voice.start = start;
    Start(std::move(voice), source.volume, source.loop, now);
}

void AudioMixer::PlayDelayed(const AudioSource& source, const AudioClip& clip, float delay) {
    double now = Now(source);
    Prune(now);
    EndVoices(source.Id().Packed(), false, now);
    // No voice is made here, so IsPlaying is false until PlayMain is called for this source.
    Write(source, AudioLog::Event::PlayDelayed, &clip, now, source.volume, delay);
}

void AudioMixer::PlayOneShot(const AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    double now = Now(source);
    Prune(now);
    float volume = source.volume * volumeScale;
    Write(source, AudioLog::Event::OneShot, clip.get(), now, volume);
    Voice voice{nextVoice++, source.Id().Packed(), std::move(clip), 0, volumeScale, true};
    voice.start = now;
    // The clip was moved into the voice above, so its length has to be read through the voice.
    voice.end = now + voice.clip->length;
    if (!Sounding(voice.end, now)) return;
    Start(std::move(voice), volume, false, now);
}

void AudioMixer::Stop(const AudioSource& source) {
    double now = Now(source);
    Prune(now);
    EndVoices(source.Id().Packed(), true, now);
    Write(source, AudioLog::Event::Stop, source.clip.get(), now, source.volume);
}

void AudioMixer::ApplyVolume(const AudioSource& source) {
    double now = Now(source);
    Prune(now);
    for (Voice& voice : voices)
        if (voice.source == source.Id().Packed()) {
            // Worked out afresh from the stored scale, so repeated volume changes do not pile up
            // on a one-shot.
            voice.volume = source.volume * voice.volumeScale;
            output->SetVolume(voice.id, voice.volume * voice.duckGain);
        }
    Write(source, AudioLog::Event::Volume, source.clip.get(), now, source.volume);
}

// With only an id there is no scene clock to ask, so the last pruned time stands in as the moment
// any speech ended.
void AudioMixer::Forget(std::uint64_t sourceId) { EndVoices(sourceId, true, prunedAt); }

bool AudioMixer::IsPlaying(const AudioSource& source) const {
    double now = Now(source);
    return std::any_of(voices.begin(), voices.end(), [&](const Voice& voice) {
        // The end is tested again because voices leave the list only at the next prune.
        return voice.source == source.Id().Packed() && !voice.oneShot && Sounding(voice.end, now);
    });
}

std::size_t AudioMixer::SoundingVoices(const AudioSource& source) const {
    double now = Now(source);
    return static_cast<std::size_t>(std::count_if(voices.begin(), voices.end(), [&](const Voice& voice) {
        return voice.source == source.Id().Packed() && Sounding(voice.end, now);
    }));
}

std::size_t AudioMixer::SoundingVoices(double now) const {
    return static_cast<std::size_t>(
        std::count_if(voices.begin(), voices.end(), [&](const Voice& voice) { return Sounding(voice.end, now); }));
}

void AudioMixer::PauseAll(bool pause) {
    paused = pause;
    output->PauseAll(pause);
}

void AudioMixer::Prune(double now) {
    prunedAt = now;
    std::erase_if(voices, [&](const Voice& voice) { return !Sounding(voice.end, now); });
    // A span outlives its voice by DuckRelease; dropped sooner, the other sounds would jump back
    // to full volume.
    std::erase_if(speechSpans, [&](const SpeechSpan& span) { return span.end + DuckRelease < now; });
    // Runs after the ended voices are gone, since a clip still held by a voice counts as sounding.
    ReleaseQuiet(now);
}

void AudioMixer::Start(Voice voice, float volume, bool loop, double now) {
    voice.volume = volume;
    voice.speech = IsSpeech(*voice.clip);
    voice.duckGain = voice.speech ? 1 : DuckGain(voice.start, now);
    if (voice.speech) speechSpans.push_back({voice.id, voice.start, voice.end});
    output->Play(voice.id, *voice.clip, volume * voice.duckGain, loop);
    // Asked after Play, because playing is what may have decoded the clip. The search keeps one
    // entry per clip however many voices share it.
    if (voice.clip->IsDecoded() && std::none_of(decoded.begin(), decoded.end(),
                                                [&](const Decoded& known) { return known.clip.lock() == voice.clip; }))
        decoded.push_back({voice.clip, now});
    voices.push_back(std::move(voice));
}

void AudioMixer::ReleaseQuiet(double now) {
    std::erase_if(decoded, [&](Decoded& known) {
        auto clip = known.clip.lock();
        if (!clip || !clip->IsDecoded()) return true;
        if (std::any_of(voices.begin(), voices.end(), [&](const Voice& voice) { return voice.clip == clip; })) {
            known.lastSounding = now;
            return false;
        }
        // A clip last seen sounding at 50 is kept up to 60 and released by the first prune after
        // that. The voice check above must come first, as releasing halts the sound wherever it
        // plays.
        if (now - known.lastSounding <= QuietSeconds) return false;
        clip->ReleaseChunk();
        return true;
    });
}

void AudioMixer::EndVoices(std::uint64_t sourceId, bool oneShotsToo, double now) {
    std::erase_if(voices, [&](const Voice& voice) {
        if (voice.source != sourceId || (voice.oneShot && !oneShotsToo)) return false;
        output->Stop(voice.id);
        for (SpeechSpan& span : speechSpans)
            if (span.voice == voice.id) span.end = std::min(span.end, now);
        return true;
    });
}

void AudioMixer::Write(const AudioSource& source, AudioLog::Event event, const AudioClip* clip, double time,
                       float volume, float delay) {
    // The paths are stored as text, so an entry stays readable after its source or clip is gone.
    log.Write({time, event, source.Owner().Path(), clip ? clip->path : std::string(), volume, delay});
}
