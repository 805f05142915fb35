/*
 * Checks the shipped sound clips themselves: that each path loads, that spoken lines are short
 * enough for the game's timing, that letters differ, and that loudness is balanced. AllClipPaths
 * lists the paths; Clip loads one, Samples turns its decoded buffer into floats, and LoudestDb and
 * Correlation measure those. Resources must point at the shipped folder before anything is loaded,
 * and each test ends by clearing the cache so the decoded clips do not pile up.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "content/SaveConstData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/resources/Resources.h"

// Every clip path the game can build resolves to a clip in the shipped resources.
namespace {
// Letters, words, numbers and the count of success lines come from SaveConstData, so they follow
// changes there. The characters, missions, effects and music are written out here and must be
// extended by hand, along with the total the test expects.
std::vector<std::string> AllClipPaths() {
    std::vector<std::string> paths;
    auto add = [&](std::string path) { paths.push_back(std::move(path)); };
    for (const char* language : {"Korean", "English"}) {
        const std::string voices = std::string("Audio_FX/Voices/") + language + "/";
        for (const char* character : {"PIMO", "NUVA", "KOBI", "DALU"}) {
            const std::string c = character;
            for (std::string_view letter : SaveConstData::Alphabet)
                add(voices + "AlphabetTTS/" + c + "/" + c + "_" + std::string(letter));
            for (int n = 0; n <= 3; ++n) add(voices + "Check/" + c + "/Right/" + c + "_Right" + std::to_string(n));
            for (int n = 0; n <= 4; ++n) add(voices + "Check/" + c + "/Wrong/" + c + "_Wrong" + std::to_string(n));
            // One spoken success line for each entry of key_UI_TextEnding.
            for (int n = 0; n < static_cast<int>(SaveConstData::key_UI_TextEnding.size()); ++n)
                add(voices + "Success/" + c + "/" + c + "_Success" + std::to_string(n));
            add(voices + "Names/" + c);  // said when the lobby's friend is tapped
        }
        // Three clips for each mission: the bare name, _1 and _2, which gives 12 for each
        // language.
        for (int mission = 0; mission <= 3; ++mission) {
            const std::string m = voices + "Missions/Mission_00" + std::to_string(mission);
            add(m);
            add(m + "_1");
            add(m + "_2");
        }
    }
    for (std::string_view word : SaveConstData::Words) add("TTS/" + std::string(word));
    for (std::string_view number : SaveConstData::Numbers) add("TTS/" + std::string(number));
    for (std::string_view letter : SaveConstData::Alphabet) add("TTS/" + std::string(letter));
    for (const char* sound : {"sfx_click", "sfx_getAnswer", "sfx_blankOpen1", "sfx_blankOpen2", "sfx_blankOpen3",
                              "sfx_blankOpen4", "sfx_blankOpen5", "sfx_blankOpen6", "sfx_firework4", "Win_fx",
                              "Pimo_gameIntro", "sfx_jump", "sfx_oops", "sfx_bump"})
        add(std::string("Audio_FX/") + sound);
    for (const char* music :
         {"bgm_lobby", "bgm_launcher", "bgm_mission0", "bgm_mission1", "bgm_mission2", "bgm_mission3"})
        add(std::string("Audio_FX/BGM/") + music);
    return paths;
}
}  // namespace

TEST(ClipsTest, EveryPathTheGameBuildsHasAClip) {
    Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
    std::vector<std::string> paths = AllClipPaths();
    // For each of 2 languages, 4 characters have 52 letters, 4 Right, 5 Wrong, 4 Success and 1
    // name, 66 in all, plus 12 mission clips: 2 * (264 + 12) = 552. The words, numbers, letters,
    // effects and music add 140, so 692 paths. The check catches a list that shrank, which would
    // otherwise pass with fewer clips tested.
    EXPECT_EQ(paths.size(), 2u * (4u * (52 + 4 + 5 + 4 + 1) + 12) + 58 + 10 + 52 + 14 + 6);
    std::vector<std::string> missing;
    // A letter name ends before the cheer or comfort that starts 1 s after the landing.
    constexpr float LetterNameSeconds = 0.95f;
    std::vector<std::string> longLetters;
    for (const std::string& path : paths) {
        // Failures are collected rather than asserted, so one run names every missing clip.
        auto clip = Resources::Load<AudioClip>(path);
        if (!clip || clip->length <= 0) missing.push_back(path);
        // "TTS/" has four characters, so a size of 5 means a one-character name such as "TTS/a".
        // Words in the same folder are longer and escape the limit.
        bool letter = path.find("/AlphabetTTS/") != std::string::npos || (path.starts_with("TTS/") && path.size() == 5);
        if (clip && letter && clip->length > LetterNameSeconds) longLetters.push_back(path);
    }
    EXPECT_TRUE(longLetters.empty()) << longLetters.size() << " letter clips over " << LetterNameSeconds
                                     << " s, the first " << (longLetters.empty() ? "" : longLetters.front());
    std::string list;
    for (const std::string& path : missing) list += "\n  " + path;
    EXPECT_TRUE(missing.empty()) << missing.size() << " clips missing or empty:" << list;
    Resources::ClearCache();  // these clips are not needed after this test
}

namespace {
constexpr const char* characters[] = {"PIMO", "NUVA", "KOBI", "DALU"};
constexpr const char* voiceFolders[] = {"Korean", "English"};

// Sets the root on every call, so each test also works when run alone. The result is null if the
// clip does not load, and callers assert on it before use.
std::shared_ptr<AudioClip> Clip(const std::string& path) {
    Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
    return Resources::Load<AudioClip>(path);
}

// The first channel of a clip as decoded for the device (16-bit, interleaved).
std::vector<float> Samples(const AudioClip& clip) {
    std::vector<float> samples;
    const Mix_Chunk* chunk = clip.Chunk();
    // A clip without decoded data gives no samples, which LoudestDb then measures as its floor of
    // -120 dB.
    if (!chunk) return samples;
    // alen counts bytes, and a frame holds one sample for each channel. With 2 channels of 2
    // bytes, 4000 bytes would be 1000 frames.
    const std::size_t frames = chunk->alen / (AudioDevice::Channels * AudioDevice::BytesPerSample);
    for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t value;
        // The buffer is an array of bytes, so the value is copied out; reading it through a 16-bit
        // pointer could break alignment and aliasing rules. The offset is the start of the frame,
        // hence the first channel.
        std::memcpy(&value, chunk->abuf + i * AudioDevice::Channels * AudioDevice::BytesPerSample, sizeof value);
        // Maps the 16-bit range to -1 up to just below 1.
        samples.push_back(static_cast<float>(value) / 32768.0f);
    }
    return samples;
}

// RMS of the loudest 50 ms, in 10 ms steps, in dBFS: the measure the mix is set by.
double LoudestDb(const std::vector<float>& samples) {
    // The number of samples in 10 ms.
    const std::size_t block = AudioDevice::Frequency / 100;
    std::vector<double> power;
    // Stores the mean square of each full block. A last part shorter than 10 ms is left out.
    for (std::size_t i = 0; i + block <= samples.size(); i += block)
        power.push_back(std::inner_product(samples.begin() + i, samples.begin() + i + block, samples.begin() + i, 0.0) /
                        block);
    double loudest = 0;
    // Slides a window of five blocks. The sum is divided by 5 even near the end: a clip of two
    // blocks with power 0.01 each gives 0.02 / 5 = 0.004, about -24 dB.
    for (std::size_t i = 0; i < power.size(); ++i) {
        std::size_t end = std::min(power.size(), i + 5);  // a shorter clip counts as padded with silence
        loudest = std::max(loudest, std::accumulate(power.begin() + i, power.begin() + end, 0.0) / 5);
    }
    // The values are powers, so the factor is 10, not 20. The floor keeps silence from reaching
    // log10(0) and yields -120 dB.
    return 10 * std::log10(std::max(loudest, 1e-12));
}

// Likeness of two clips from their first samples over the shorter length: 1 for the same waveform,
// whatever its volume, and near 0 for unrelated ones. No shift is tried, so a delayed copy can
// score low. An empty or silent clip gives 0, which also avoids dividing by zero.
double Correlation(const std::vector<float>& a, const std::vector<float>& b) {
    std::size_t n = std::min(a.size(), b.size());
    double ab = std::inner_product(a.begin(), a.begin() + n, b.begin(), 0.0);
    double aa = std::inner_product(a.begin(), a.begin() + n, a.begin(), 0.0);
    double bb = std::inner_product(b.begin(), b.begin() + n, b.begin(), 0.0);
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}
}  // namespace

// A cheer or a comfort starts 1 s into the 2 s after a landing; the next tap
// is taken at 2 s, so the line must be over by then.
TEST(ClipsTest, RightAndWrongLinesEndWithinTheReaction) {
    for (const char* language : voiceFolders)
        for (const std::string c : characters)
            for (auto [kind, count] : {std::pair{"Right", 4}, std::pair{"Wrong", 5}})
                for (int n = 0; n < count; ++n) {
                    // Builds for example "Audio_FX/Voices/Korean/Check/PIMO/Right/PIMO_Right0".
                    std::string path = std::string("Audio_FX/Voices/") + language + "/Check/" + c + "/" + kind + "/" +
                                       c + "_" + kind + std::to_string(n);
                    auto clip = Clip(path);
                    ASSERT_TRUE(clip) << path;
                    EXPECT_LE(clip->length, 1.0f) << path;
                }
    Resources::ClearCache();
}

// A letter's two cases share a clip; two different letters never do (the
// Korean G and Z once both said "지").
TEST(ClipsTest, EveryLetterSoundsDifferentFromEveryOther) {
    // Entries are path prefixes that end just before the letter. There are nine: the shared one
    // and 2 languages times 4 characters.
    std::vector<std::string> folders{"TTS/"};
    for (const char* language : voiceFolders)
        for (const std::string c : characters)
            folders.push_back(std::string("Audio_FX/Voices/") + language + "/AlphabetTTS/" + c + "/" + c + "_");
    for (const std::string& folder : folders) {
        std::vector<std::vector<float>> letters;
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            auto clip = Clip(folder + letter);
            ASSERT_TRUE(clip) << folder << letter;
            letters.push_back(Samples(*clip));
        }
        // Each pair is compared once, 26 * 25 / 2 = 325 for a folder. Clips are compared only
        // within a folder, since the same letter may sound alike across folders.
        for (std::size_t i = 0; i < letters.size(); ++i)
            for (std::size_t j = i + 1; j < letters.size(); ++j)
                EXPECT_LT(Correlation(letters[i], letters[j]), 0.99)
                    << folder << static_cast<char>('a' + i) << " sounds like " << static_cast<char>('a' + j);
    }
    Resources::ClearCache();
}

// Effects sit about 3 dB under the voices; the music, at the volume the game
// plays it, at least 10 dB under them.
TEST(ClipsTest, TheMixKeepsEffectsUnderTheVoicesAndTheMusicFarUnder) {
    std::vector<double> voiceLevels;
    for (const char* language : voiceFolders)
        for (const std::string c : characters)
            for (const char* line : {"/Check/%/Right/%_Right0", "/Check/%/Wrong/%_Wrong1", "/Success/%/%_Success2",
                                     "/AlphabetTTS/%/%_m"}) {
                std::string path = std::string("Audio_FX/Voices/") + language + line;
                // Replaces one % at a time until none is left. The names contain no %, so the loop
                // ends.
                for (std::size_t at; (at = path.find('%')) != std::string::npos;) path.replace(at, 1, c);
                auto clip = Clip(path);
                ASSERT_TRUE(clip) << path;
                voiceLevels.push_back(LoudestDb(Samples(*clip)));
            }
    // An average of decibel values, 32 in all, so each voice clip weighs the same.
    const double voices = std::accumulate(voiceLevels.begin(), voiceLevels.end(), 0.0) / voiceLevels.size();
    EXPECT_NEAR(voices, -16, 1.0);
    // Together with the check above, a single voice clip may lie between -18.5 and -13.5 dB.
    for (double level : voiceLevels) EXPECT_NEAR(level, voices, 1.5) << "a voice stands out of the others";

    struct Played {
        const char* name;
        float volume;  // as the game plays it
        // Distance below the average voice in dB: a target within 1.5 dB for the effects, a
        // minimum for the music.
        double underVoices;
    };
    // The bump of a refused tap is quiet on purpose; the jump plays at 0.3.
    for (Played effect : {Played{"sfx_click", 1, 3}, Played{"sfx_getAnswer", 1, 3}, Played{"sfx_blankOpen1", 1, 3},
                          Played{"sfx_blankOpen6", 1, 3}, Played{"sfx_firework4", 1, 3}, Played{"sfx_jump", 0.3f, 3},
                          Played{"sfx_bump", 0.5f, 9}, Played{"sfx_oops", 1, 3}, Played{"Win_fx", 1, 3},
                          Played{"Pimo_gameIntro", 1, 3}}) {
        auto clip = Clip(std::string("Audio_FX/") + effect.name);
        ASSERT_TRUE(clip) << effect.name;
        // Converts the playback volume to dB and adds it to the clip's level. At 0.3 that is about
        // -10.5, so with voices at -16 the jump must reach -19 as played, and its file must
        // measure about -8.5.
        EXPECT_NEAR(LoudestDb(Samples(*clip)) + 20 * std::log10(effect.volume), voices - effect.underVoices, 1.5)
            << effect.name;
    }
    for (Played music :
         {Played{"bgm_lobby", 0.5f, 10}, Played{"bgm_launcher", 0.75f, 10}, Played{"bgm_mission0", 0.5f, 10},
          Played{"bgm_mission1", 0.5f, 10}, Played{"bgm_mission2", 0.5f, 10}, Played{"bgm_mission3", 0.5f, 10}}) {
        auto clip = Clip(std::string("Audio_FX/BGM/") + music.name);
        ASSERT_TRUE(clip) << music.name;
        // One-sided, so quieter music passes. A volume of 0.5 takes off about 6 dB, so with voices
        // at -16 the file may measure up to about -20.
        EXPECT_LE(LoudestDb(Samples(*clip)) + 20 * std::log10(music.volume), voices - music.underVoices) << music.name;
    }
    Resources::ClearCache();
}
