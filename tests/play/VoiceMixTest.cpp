#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/RenderedMix.h"

namespace {
bool IsSpeech(const std::string& path) { return path.starts_with("Audio_FX/Voices/") || path.starts_with("TTS/"); }

struct VoiceMixCase {
    int mission;
    DeviceLanguage language;
    friend void PrintTo(const VoiceMixCase& c, std::ostream* out) {
        *out << "mission " << c.mission << ", language " << c.language;
    }
};

// Each mission played to its win through the whole game, its sound
// rendered offline from what the mixer gave the output. With
// PIMO_MIX_WAV=DIR the won moment is left there as a WAV to measure with sox.
class VoiceMix : public PlayTest, public ::testing::WithParamInterface<VoiceMixCase> {
protected:
    RenderedMix* mix = nullptr;

    void SetUp() override {
        Launch(GetParam().language);
        auto rendered = std::make_unique<RenderedMix>(GameScene().clock);
        mix = rendered.get();
        AudioMixer::Instance().SetOutput(std::move(rendered));
    }

    // How far the speech stands over everything else while it sounds, in dB.
    double SpeechOverTheRest(double from, double to) {
        double speech = RenderedMix::LoudestDb(mix->Render(from, to, IsSpeech));
        double rest =
            RenderedMix::LoudestDb(mix->Render(from, to, [](const std::string& path) { return !IsSpeech(path); }));
        return speech - rest;
    }
};
}  // namespace

TEST_P(VoiceMix, ThePraiseStandsClearOverTheFanfareTheFireworksAndTheMusic) {
    const int mission = GetParam().mission;
    TapAt(*MissionButton(mission));
    WaitUntil([&] { return CurrentQuiz() != nullptr; }, 30, "the quiz");
    SolveQuiz();
    play->Wait(6);

    double start = -1;
    std::string praise;
    for (const auto& [time, clip] : Heard(AudioLog::Event::OneShot))
        if (clip.find("/Success/") != std::string::npos) start = time, praise = clip;
    ASSERT_GE(start, 0) << "no praise was spoken";
    ASSERT_TRUE(HeardClip(AudioLog::Event::OneShot, "Audio_FX/Win_fx", start)) << "the fanfare plays with the praise";
    const double end = start + Resources::Load<AudioClip>(praise)->length;

    EXPECT_GE(SpeechOverTheRest(start, end), 8) << praise;

    if (const char* folder = std::getenv("PIMO_MIX_WAV")) {
        std::filesystem::create_directories(folder);
        auto all = [](const std::string&) { return true; };
        RenderedMix::WriteWav(std::filesystem::path(folder) / ("won-mission" + std::to_string(mission) + ".wav"),
                              mix->Render(start - 1, end + 2, all));
    }
}

// Every line and letter of the play stands over the effects and the music
// that sound with it: the jump, the blank sounds, the chime, the oops.
TEST_P(VoiceMix, EveryVoiceOfThePlayStandsOverWhatSoundsWithIt) {
    TapAt(*MissionButton(GetParam().mission));
    WaitUntil([&] { return CurrentQuiz() != nullptr; }, 30, "the quiz");
    const double quizStart = Now();
    SolveQuiz();
    double lowest = 1e9;
    std::string where;
    for (const auto& [time, clip] : Heard(AudioLog::Event::OneShot, quizStart)) {
        if (!IsSpeech(clip) || clip.find("/Success/") != std::string::npos) continue;
        double over = SpeechOverTheRest(time, time + Resources::Load<AudioClip>(clip)->length);
        if (over < lowest) lowest = over, where = clip;
    }
    EXPECT_GE(lowest, 8) << where;
}

INSTANTIATE_TEST_SUITE_P(Missions, VoiceMix,
                         ::testing::Values(VoiceMixCase{0, 10}, VoiceMixCase{1, 10}, VoiceMixCase{2, 23},
                                           VoiceMixCase{3, 23}),
                         [](const auto& info) {
                             return "Mission" + std::to_string(info.param.mission) +
                                    (info.param.language == 23 ? "Korean" : "English");
                         });
