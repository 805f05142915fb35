/*
 * Writes small WAV files into a temporary resource folder, loads them as clips and checks path,
 * length, refusal and decoding. Loading gives the length from the header, while Chunk() does the
 * decoding on its first call and keeps the result. That split is why one test can remove a file
 * between the two steps. Silent clips have a length but never a chunk.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "tests/engine_audio/AudioTestFiles.h"

namespace {
class AudioClipTest : public ::testing::Test {
protected:
    TempResources resources;
};

struct WavCase {
    const char* path;
    int rate;
    int channels;
    int frames;
    // Expected length is frames divided by rate, whatever the channel count: 11025 / 22050 = 0.5
    // and 60000 / 48000 = 1.25.
    double seconds;
};
}  // namespace

TEST_F(AudioClipTest, LengthOfDecodedWavMatchesItsFrames) {
    const WavCase cases[] = {
        {"Audio_FX/sfx_click", 44100, 2, 44100, 1.0},
        {"Audio_FX/Voices/low_mono", 22050, 1, 11025, 0.5},  // resampled and made stereo
        {"TTS/cat", 48000, 2, 60000, 1.25},
        {"short", 16000, 1, 800, 0.05},
    };
    for (const WavCase& wav : cases) {
        SCOPED_TRACE(wav.path);
        WriteWav(resources.folder / (std::string(wav.path) + ".wav"), wav.rate, wav.channels, wav.frames);
        auto clip = Resources::Load<AudioClip>(wav.path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->path, wav.path);
        EXPECT_NEAR(clip->length, wav.seconds, 0.003);
        EXPECT_NE(clip->Chunk(), nullptr);
    }
}

TEST_F(AudioClipTest, DecodesOgg) {
    // Points loading away from the temporary folder. The path is relative, so the test has to run
    // from the directory that contains tests/.
    Resources::SetRoot("tests/engine_audio/data");
    auto clip = Resources::Load<AudioClip>("tone");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length, 0.75, 0.003);
}

TEST_F(AudioClipTest, MissingUndecodableEscapingAndOversizedGiveNull) {
    // A good file, loaded by its plain name at the end, which shows that "/inside" is refused for
    // the form of its path and not for its content.
    WriteWav(resources.folder / "inside.wav", 44100, 1, 100);
    std::ofstream(resources.folder / "junk.wav") << "not a sound at all";
    // The header promises more decoded sound than a clip may hold.
    WriteWav(resources.folder / "bomb.wav", 44100, 2, 100, 80u * 1024 * 1024);
    // A few minutes at an absurd sample rate: gigabytes the decoder reads whole first.
    WriteWav(resources.folder / "dense.wav", 11'000'000, 1, 100, 0xA0000000u);
    // Drops earlier messages, so the matches below can only come from this loop.
    Log::Clear();
    for (const char* path : {"Audio_FX/missing", "junk", "bomb", "dense", "../inside", "/inside"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Resources::Load<AudioClip>(path), nullptr);
    }
    EXPECT_TRUE(Log::Contains("Cannot load clip \"bomb\": unknown length or too long to decode"));
    EXPECT_TRUE(Log::Contains("Cannot load clip \"Audio_FX/missing\": missing"));
    EXPECT_TRUE(Resources::Load<AudioClip>("inside"));
}

// Loading reads only the header; the sound is decoded when first played,
// and a file gone by then is logged once and plays nothing.
TEST_F(AudioClipTest, DecodesOnFirstUseAndReportsALostFileOnce) {
    WriteWav(resources.folder / "later.wav", 44100, 2, 22050);
    WriteWav(resources.folder / "gone.wav", 44100, 2, 22050);
    auto later = Resources::Load<AudioClip>("later");
    auto gone = Resources::Load<AudioClip>("gone");
    ASSERT_TRUE(later && gone);
    EXPECT_NEAR(gone->length, 0.5, 0.003);
    // Has to come after Load, which needs the header, and before the first Chunk(), which would
    // otherwise have decoded the sound already.
    std::filesystem::remove(resources.folder / "gone.wav");
    ASSERT_NE(later->Chunk(), nullptr);
    // The same pointer twice means the second call reuses the decoded sound.
    EXPECT_EQ(later->Chunk(), later->Chunk());
    Log::Clear();
    EXPECT_EQ(gone->Chunk(), nullptr);
    EXPECT_TRUE(Log::Contains("Audio: cannot decode gone"));
    // Without this second clear the first failure's message would still be found below.
    Log::Clear();
    EXPECT_EQ(gone->Chunk(), nullptr);
    EXPECT_FALSE(Log::Contains("Audio: cannot decode"));
}

TEST(AudioClipSilent, HasLengthAndNoSound) {
    auto clip = AudioClip::MakeSilent("Audio_FX/test", 2.5f);
    EXPECT_EQ(clip->path, "Audio_FX/test");
    EXPECT_FLOAT_EQ(clip->length, 2.5f);
    EXPECT_EQ(clip->Chunk(), nullptr);
}
