/*
 * Builds WAV files byte by byte, some of them wrong on purpose, and compares what AudioFileSeconds
 * reads from them with a known length or with no value. The helpers nest: Le writes numbers, Chunk
 * wraps a body, Format and Wave assemble the file. A last test checks that the audio device opens
 * at the first decode and not at loading.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioFileLength.h"
#include "tests/engine_audio/AudioTestFiles.h"

namespace {
// Lowest byte first, as WAV stores its numbers: Le(8000, 4) gives the bytes 40 1F 00 00 in hex.
std::string Le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// The size field holds the body's length without the padding. A 5-byte body is written with size 5
// but takes 6 bytes, and a reader that skips only 5 lands one byte before the next chunk.
std::string Chunk(const std::string& id, const std::string& body) {
    return id + Le(static_cast<std::uint32_t>(body.size()), 4) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

// 8000 Hz mono 16-bit: 16000 bytes a second, unless the header says otherwise.
std::string Format(std::uint32_t extra = 0, std::uint32_t byteRate = 16000) {
    // The fields are format tag, channels, sample rate, byte rate, bytes per frame and bits per
    // sample, 16 bytes in all. Extra bytes lengthen the body: Format(3) has 19 and so is padded
    // too.
    return Chunk("fmt ",
                 Le(1, 2) + Le(1, 2) + Le(8000, 4) + Le(byteRate, 4) + Le(2, 2) + Le(16, 2) + std::string(extra, 'x'));
}

std::string Wave(const std::string& chunks) {
    return "RIFF" + Le(4 + static_cast<std::uint32_t>(chunks.size()), 4) + "WAVE" + chunks;
}

struct FileCase {
    const char* name;
    std::string bytes;
    // No value means that the file must be refused.
    std::optional<double> seconds;
};
}  // namespace

TEST(AudioFileLengthTest, ReadsTheWavHeaderAndRefusesWhatIsNotOne) {
    TempResources resources;
    const FileCase cases[] = {
        {"plain", Wave(Format() + Chunk("data", std::string(8000, '\0'))), 0.5},
        {"chunks before the format, odd sizes padded",
         Wave(Chunk("LIST", std::string(5, 'i')) + Format(3) + Chunk("fact", "abc") +
              Chunk("data", std::string(4000, '\0'))),
         0.25},
        // A byte rate above what the samples make would pass a long sound as short.
        {"byte rate claimed higher than the samples'",
         Wave(Format(0, 1600000) + Chunk("data", std::string(8000, '\0'))), 0.5},
        {"byte rate lower than the samples' (compressed)",
         Wave(Format(0, 4000) + Chunk("data", std::string(8000, '\0'))), 2.0},
        {"data before any format", Wave(Chunk("data", std::string(16, '\0')) + Format()), std::nullopt},
        {"no data chunk", Wave(Format()), std::nullopt},
        {"format cut short", Wave(Chunk("fmt ", Le(1, 2) + Le(1, 2))), std::nullopt},
        {"not a wave", "RIFF" + Le(4, 4) + "AVI ", std::nullopt},
        {"too short to tell", "RIF", std::nullopt},
        {"text", "not a sound at all", std::nullopt},
    };
    // The samples make 16000 bytes a second, so 8000 bytes last 0.5 s. A claimed rate of 4000 is
    // believed (8000 / 4000 = 2.0), but a claimed 1600000 is not, as it would give 0.005 s.
    for (const FileCase& file : cases) {
        SCOPED_TRACE(file.name);
        const auto path = resources.folder / "case.wav";
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // they are read. Each case overwrites the last one.
        std::ofstream(path, std::ios::binary) << file.bytes;
        const std::optional<double> seconds = AudioFileSeconds(path);
        ASSERT_EQ(seconds.has_value(), file.seconds.has_value());
        if (seconds) {
            EXPECT_DOUBLE_EQ(*seconds, *file.seconds);
        }
    }
    EXPECT_NEAR(AudioFileSeconds("tests/engine_audio/data/tone.ogg").value_or(0), 0.75, 0.003);
    EXPECT_FALSE(AudioFileSeconds(resources.folder / "missing.ogg"));
}

// Loading a clip reads only its header: a game that never plays a sound
// (headless) never opens an audio device; the first decode opens one.
TEST(AudioFileLengthTest, LoadingAClipOpensNoDevice) {
    TempResources resources;
    WriteWav(resources.folder / "tone.wav", 44100, 2, 441);
    auto clip = Resources::Load<AudioClip>("tone");
    ASSERT_TRUE(clip);
    // IsOpen() is asked of the class, not of an object, so the device must still be closed when
    // this test starts.
    EXPECT_FALSE(AudioDevice::IsOpen());
    EXPECT_NE(clip->Chunk(), nullptr);
    EXPECT_TRUE(AudioDevice::IsOpen());
}
