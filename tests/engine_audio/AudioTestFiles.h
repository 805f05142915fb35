/*
 * Shared helpers for the audio tests: one writes WAV files to load, the other stands in for the
 * mixer's output and keeps a list of the calls it gets. Tests give the recording output to the
 * mixer, keep a plain pointer to it and filter its calls by kind.
 */
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/resources/Resources.h"
#include "tests/support/TempResources.h"

// A 16-bit PCM WAV of silence; `claimedDataBytes` lets the header lie about
// how much sound follows.
inline void WriteWav(const std::filesystem::path& file, int rate, int channels, int frames,
                     std::uint32_t claimedDataBytes = 0) {
    // Writes the lowest byte first, whatever the byte order of the machine.
    auto put = [](std::ofstream& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    // Two bytes for each sample of each channel: 44100 stereo frames make 176400 bytes.
    std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    // Zero means an honest header, so a claim of no data at all cannot be written.
    std::uint32_t header = claimedDataBytes ? claimedDataBytes : dataBytes;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << "RIFF";
    // The 36 bytes are "WAVE" (4), the format chunk (8 + 16) and the data chunk's own header (8).
    put(out, 36 + header, 4);
    out << "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, static_cast<std::uint32_t>(channels), 2);
    put(out, static_cast<std::uint32_t>(rate), 4);
    put(out, static_cast<std::uint32_t>(rate * channels * 2), 4);
    put(out, static_cast<std::uint32_t>(channels * 2), 2);
    put(out, 16, 2);
    out << "data";
    put(out, header, 4);
    // The real size, not the claimed one, so a header that promises gigabytes still makes a tiny
    // file.
    out << std::string(dataBytes, '\0');
}

// Records what the mixer asks of its output.
class RecordingOutput : public AudioOutput {
public:
    struct Call {
        std::string what;  // "play", "stop", "volume", "pause"
        VoiceId voice = 0;
        float volume = 0;
        bool loop = false;
    };
    std::vector<Call> calls;

    void Play(VoiceId voice, const AudioClip&, float volume, bool loop) override {
        calls.push_back({"play", voice, volume, loop});
    }
    // Fields left out keep the defaults in Call, so a stop shows volume 0 and no loop.
    void Stop(VoiceId voice) override { calls.push_back({"stop", voice}); }
    void SetVolume(VoiceId voice, float volume) override { calls.push_back({"volume", voice, volume}); }
    // Both directions are recorded, each under its own word.
    void PauseAll(bool paused) override { calls.push_back({paused ? "pause" : "resume"}); }

    // Returns copies in call order, which later calls do not change.
    std::vector<Call> Of(const std::string& what) const {
        std::vector<Call> found;
        for (const Call& call : calls)
            if (call.what == what) found.push_back(call);
        return found;
    }
};
