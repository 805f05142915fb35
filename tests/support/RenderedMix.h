#pragma once
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioOutput.h"
#include "engine/time/Clock.h"

// An output that keeps what the mixer asked of it on the engine clock and
// renders it afterwards as the device would have played it: each voice's
// decoded samples at the volume it had, changed at the frame it changed
// (quantised as SDL_mixer's channel volume is), summed. Set it as the
// mixer's output to hear a moment of the game offline.
class RenderedMix : public AudioOutput {
public:
    static constexpr int Rate = AudioDevice::Frequency;
    using Samples = std::vector<float>;  // interleaved stereo, full scale 1

    explicit RenderedMix(const Clock& clock) : clock(clock) {}

    void Play(VoiceId voice, const AudioClip& clip, float volume, bool loop) override {
        Track& track = tracks[voice];
        track.path = clip.path;
        track.pcm = Decoded(clip);
        track.start = clock.Time();
        track.loop = loop;
        track.volumes.push_back({track.start, volume});
    }
    void Stop(VoiceId voice) override {
        if (auto found = tracks.find(voice); found != tracks.end()) found->second.stop = clock.Time();
    }
    void SetVolume(VoiceId voice, float volume) override {
        if (auto found = tracks.find(voice); found != tracks.end())
            found->second.volumes.push_back({clock.Time(), volume});
    }
    void PauseAll(bool) override {}

    // The engine time a clip last started at, or a negative number.
    double StartOf(const std::string& path) const {
        double start = -1;
        for (const auto& [id, track] : tracks)
            if (track.path == path) start = std::max(start, track.start);
        return start;
    }

    // [from, to) of the voices whose clip path `take` accepts.
    Samples Render(double from, double to, const std::function<bool(const std::string&)>& take) const {
        const auto frames = static_cast<std::size_t>(std::max(0.0, (to - from) * Rate));
        Samples out(frames * 2, 0.0f);
        for (const auto& [id, track] : tracks) {
            if (!take(track.path) || !track.pcm || track.pcm->empty()) continue;
            const std::size_t clipFrames = track.pcm->size() / 2;
            const double end = track.loop ? track.stop : std::min(track.stop, track.start + double(clipFrames) / Rate);
            if (end <= from || track.start >= to) continue;
            for (std::size_t frame = 0; frame < frames; ++frame) {
                double at = from + static_cast<double>(frame) / Rate;
                if (at < track.start || at >= track.stop) continue;
                auto played = static_cast<std::size_t>((at - track.start) * Rate);
                if (played >= clipFrames && !track.loop) continue;
                played %= clipFrames;
                float gain = track.VolumeAt(at);
                for (std::size_t channel = 0; channel < 2; ++channel)
                    out[frame * 2 + channel] +=
                        gain * static_cast<float>((*track.pcm)[played * 2 + channel]) / 32768.0f;
            }
        }
        return out;
    }

    // The loudest 50 ms, in dB of full scale: how the sound mix is measured.
    static double LoudestDb(const Samples& samples, double window = 0.05) {
        const auto span = static_cast<std::size_t>(window * Rate) * 2;
        double loudest = 0;
        for (std::size_t begin = 0; begin + span <= samples.size(); begin += span / 4) {
            double sum = 0;
            for (std::size_t i = begin; i < begin + span; ++i) sum += samples[i] * samples[i];
            loudest = std::max(loudest, sum / static_cast<double>(span));
        }
        return loudest > 0 ? 10 * std::log10(loudest) : -std::numeric_limits<double>::infinity();
    }

    static void WriteWav(const std::filesystem::path& file, const Samples& samples) {
        auto put = [](std::ofstream& out, std::uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
        };
        const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
        std::ofstream out(file, std::ios::binary);
        out << "RIFF";
        put(out, 36 + dataBytes, 4);
        out << "WAVEfmt ";
        put(out, 16, 4);
        put(out, 1, 2);
        put(out, 2, 2);
        put(out, Rate, 4);
        put(out, Rate * 4, 4);
        put(out, 4, 2);
        put(out, 16, 2);
        out << "data";
        put(out, dataBytes, 4);
        for (float sample : samples)
            put(out,
                static_cast<std::uint16_t>(
                    static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767))),
                2);
    }

private:
    struct Track {
        std::string path;
        std::shared_ptr<const std::vector<std::int16_t>> pcm;
        double start = 0;
        double stop = std::numeric_limits<double>::infinity();
        bool loop = false;
        std::vector<std::pair<double, float>> volumes;  // from that time on

        float VolumeAt(double at) const {  // the changes come in time order
            auto after = std::upper_bound(volumes.begin(), volumes.end(), at,
                                          [](double time, const auto& change) { return time < change.first; });
            float volume = after == volumes.begin() ? 0 : std::prev(after)->second;
            // A channel's volume is a step of 128, as the device's mixer applies it.
            return static_cast<float>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)) / MIX_MAX_VOLUME;
        }
    };

    const Clock& clock;
    std::map<VoiceId, Track> tracks;
    std::map<std::string, std::shared_ptr<const std::vector<std::int16_t>>> decoded;

    // The clip's samples in the device format (16-bit stereo), kept once per clip.
    std::shared_ptr<const std::vector<std::int16_t>> Decoded(const AudioClip& clip) {
        auto& samples = decoded[clip.path];
        if (samples) return samples;
        Mix_Chunk* chunk = clip.Chunk();
        if (!chunk) return nullptr;
        const auto* begin = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        samples = std::make_shared<const std::vector<std::int16_t>>(begin, begin + chunk->alen / 2);
        return samples;
    }
};
