/*
 * Times the spoken prompt and the effect of refused taps by running dealt questions on the game
 * clock and reading back the sound log. Make builds the board and must come before Ask, which sets
 * up the blanks and then hands the same question to the blocks with a completion callback. The
 * prompt tests vary what the wait runs into: nothing, a wrong jump over the first prompt, a tap
 * between two prompts, or the setting turned off. The last test plays one script twice and
 * compares the two records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "content/SettingInfo.h"
#include "tests/quiz/QuizFixture.h"

// The child who waits hears the character say the letter to find; a tap the
// game refuses gets a wobble and a quiet bump and changes nothing else.
namespace {
using Letters = std::vector<std::string>;
const std::string letterVoices = "Audio_FX/Voices/English/AlphabetTTS/";

class WaitingChildTest : public QuizTest {
protected:
    // Not done in SetUp, so that a test can change a setting or start a new run before the board
    // is built.
    void Make() {
        Build();
        blankManager->SetFields();
        blockManager->SetFields();
    }

    void Ask(const Letters& quiz, const Letters& answers, QuizType type,
             SaveConstData::Table letters = SaveConstData::Lowercase) {
        blankManager->Init(quiz, answers, type);
        QuizRound::Question question{type, 0, quiz, answers};
        if (!probe) probe = &mission->AddComponent<CompletionProbe>();
        blockManager->Init(question, letters, probe->Bind());
    }

    static std::vector<double> Times(const std::vector<std::pair<double, std::string>>& heard) {
        std::vector<double> times;
        for (auto& [time, clip] : heard) times.push_back(time);
        return times;
    }

    // The alpha of the block's highlight: above 0 means that the block glows.
    float Glow(const Block* block) const { return block->img_highlight->color.a; }
};

// A question and the clip its prompt should play. The first answer is the letter to find and must
// not be empty, as the test looks up the block that shows it.
struct PromptCase {
    const char* name;
    Letters quiz, answers;
    QuizType type;
    SaveConstData::Table letters;
    const char* clip;  // the character says the letter to find, in its case
};

void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class SpokenPrompt : public WaitingChildTest, public ::testing::WithParamInterface<PromptCase> {};
}  // namespace

// Without a tap the prompts come 5, 15 and 25 s after the question, the first together with the
// hint.
TEST_P(SpokenPrompt, ComesWithTheGlowThenEveryTenSecondsThreeTimesInAll) {
    const PromptCase& c = GetParam();
    Make();
    Ask(c.quiz, c.answers, c.type, c.letters);
    double asked = Now();
    Block* block = BlockShowing(c.answers[0]);
    ASSERT_NE(block, nullptr);
    double hinted = RunUntil([&] { return blockManager->Round().HintShown(); });
    // HintShown reports the state of the round; this waits until the highlight of the right block
    // can be seen too.
    RunUntil([&] { return Glow(block) > 0; }, 1);
    // Runs on to about 45 s, past the 35 s at which a fourth prompt would be due.
    Advance(40);
    auto prompts = Heard(letterVoices);
    ASSERT_EQ(prompts.size(), 3u) << "and no fourth";
    EXPECT_AT(prompts[0].first, asked + 5);
    EXPECT_AT(prompts[0].first, hinted);
    EXPECT_AT(prompts[1].first, asked + 15);
    EXPECT_AT(prompts[2].first, asked + 25);
    for (auto& [time, clip] : prompts) EXPECT_EQ(clip, letterVoices + c.clip);
}

// The match cases ask for the other case of the letter shown: quiz b wants B and must say PIMO_B,
// while quiz G wants g and must say PIMO_g.
INSTANTIATE_TEST_SUITE_P(
    Letters, SpokenPrompt,
    ::testing::Values(
        PromptCase{
            "WordInitial", {"c", "a", "t"}, {"c", "", ""}, QuizType::WORDEASY, SaveConstData::Lowercase, "PIMO/PIMO_c"},
        PromptCase{"MatchUpperCase", {"b"}, {"B"}, QuizType::MATCH, SaveConstData::Alphabet, "PIMO/PIMO_B"},
        PromptCase{"MatchLowerCase", {"G"}, {"g"}, QuizType::MATCH, SaveConstData::Alphabet, "PIMO/PIMO_g"}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

// The sadness lasts 2 s after the landing, so a tap at 4.5 s keeps the character busy beyond 6.5 s
// and the prompt due at 5 s has to wait.
TEST_F(WaitingChildTest, ThePromptWaitsForTheCharacterAndItsVoiceToEnd) {
    Make();
    Ask({"c", "a", "t"}, {"c", "a", "t"}, QuizType::WORDHARD);
    Advance(4.5);
    Tap(WrongBlock("c")->Owner());  // the character lands and is sad over the 5 s mark
    double idle = RunUntil([&] { return pimo->animation_end; });
    auto wrongLine = Heard("Audio_FX/Voices/English/Check/PIMO/Wrong/");
    ASSERT_EQ(wrongLine.size(), 1u);
    // The log holds the start of the line, so the length of its clip is added to get its end.
    double lineEnds = wrongLine[0].first + Resources::Load<AudioClip>(wrongLine[0].second)->length;
    Advance(30);
    // The landing speaks the tapped letter from the same folder, so only the clip of c counts as a
    // prompt.
    auto prompts = Heard(letterVoices + "PIMO/PIMO_c");
    ASSERT_EQ(prompts.size(), 3u);
    // Both the reaction and the spoken line must be over, so the later of the two ends decides.
    double quiet = std::max(idle, lineEnds);
    EXPECT_GE(prompts[0].first, quiet - 1e-6);
    // The prompt may come up to one frame after the quiet begins; 1e-6 absorbs rounding.
    EXPECT_LE(prompts[0].first, quiet + Step + 1e-6);
    // The tap came before the glow: the next ones count from the first prompt.
    EXPECT_AT(prompts[1].first, prompts[0].first + 10);
    EXPECT_AT(prompts[2].first, prompts[0].first + 20);
}

// The tap at about 8 s moves the second prompt from 15 to about 18 s and the third to about 28 s.
// The one already spoken still counts towards the three.
TEST_F(WaitingChildTest, ATapBetweenPromptsPutsTheNextOneTenSecondsAfterIt) {
    Make();
    Ask({"c", "a", "t"}, {"c", "a", "t"}, QuizType::WORDHARD);
    Advance(8);
    Tap(WrongBlock("c")->Owner());
    double tapped = Now();
    Advance(30);
    auto prompts = Heard(letterVoices + "PIMO/PIMO_c");
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_AT(prompts[0].first, 5);
    EXPECT_AT(prompts[1].first, tapped + 10);
    EXPECT_AT(prompts[2].first, tapped + 20);
}

TEST_F(WaitingChildTest, TheSwitchTurnsThePromptOffAndLeavesTheGlow) {
    SettingInfo::Instance().Save_SpokenPromptState(false);
    Make();
    Ask({"c", "a", "t"}, {"c", "", ""}, QuizType::WORDEASY);
    Block* c = BlockShowing("c");
    // Covers the usual prompt times of 5, 15 and 25 s. With no tap there is no landing to speak
    // either, so the whole folder must stay unheard.
    Advance(30);
    EXPECT_TRUE(Heard(letterVoices).empty());
    EXPECT_TRUE(blockManager->Round().HintShown());
    RunUntil([&] { return Glow(c) > 0; }, 1);
}

// The same question played twice from the same seed, the second time with
// taps while the character jumps, reacts and after the last letter: the
// refused taps wobble their block and bump, and everything else the child
// sees and hears is as it was.
TEST_F(WaitingChildTest, RefusedTapsAreAnsweredAndChangeNothingElse) {
    // When, and the letter tapped ("?": one not in the word).
    const std::vector<std::tuple<double, std::string>> taps{{1, "?"}, {7, "c"}, {11, "a"}, {15, "t"}};
    // The first five fall while the character is busy with a taken tap: 2.5 s is 1.5 s after the
    // tap at 1 s, within a reaction that lasts 2 s past the landing. The one at 19 s comes after
    // the last letter was taken.
    const std::vector<std::tuple<double, std::string>> refused{{1.2, "c"}, {2.5, "c"},  {7.1, "a"},
                                                               {8.5, "a"}, {11.5, "t"}, {19, "?"}};
    const std::vector<double> looks{4, 5.5, 6.9, 9.5, 13, 17, 20};  // when the glows are compared

    // What must be equal in both playings. Bumps and turns of blocks are kept outside it, since
    // refused taps are meant to change those.
    struct Seen {
        std::vector<std::tuple<double, std::string, float>> heard;
        std::vector<std::pair<std::string, double>> triggered;
        std::vector<QuizRound::Verdict> verdicts;
        std::vector<std::string> glowing;  // per block, at each look
    };
    // Plays the script in a new run with a fixed seed, so both playings get the same deal. It
    // fills bumps with the times of the bump sounds and turned with one rotation per tap.
    auto play = [&](bool withRefused, std::vector<double>& bumps, std::vector<float>& turned) -> Seen {
        NewRun(11);
        Make();
        Ask({"c", "a", "t"}, {"c", "a", "t"}, QuizType::WORDHARD);
        std::vector<std::tuple<double, std::string>> all = taps;
        if (withRefused) all.insert(all.end(), refused.begin(), refused.end());
        // Tuples compare by time first, which merges the refused taps into the order of play.
        std::sort(all.begin(), all.end());
        Seen seen;
        std::size_t next = 0, look = 0;
        std::string wrong;
        for (const std::string& letter : DealtLetters())
            if (!letter.empty() && letter != "c" && letter != "a" && letter != "t") wrong = letter;
        while (Now() < 21) {
            // The clock advances in steps and may stop a hair short of the planned time, hence the
            // 1e-6.
            if (next < all.size() && Now() >= std::get<0>(all[next]) - 1e-6) {
                std::string letter = std::get<1>(all[next++]);
                Block* block = BlockShowing(letter == "?" ? wrong : letter);
                if (!block) {
                    ADD_FAILURE() << "no block shows " << letter;
                    break;
                }
                Tap(block->Owner());
                turned.push_back(0);
                // The rotation is read one WobbleStep after the tap, when a refused block is
                // turned and a taken one is still upright.
                Advance(Block::WobbleStep);
                turned.back() = block->blockImg->Transform().localRotation;
                // Advance has already moved the clock, so the schedule is checked again before
                // another frame runs.
                continue;
            }
            if (look < looks.size() && Now() >= looks[look]) {
                std::string glow;
                // One character per block, as in "..*..", so a glow on a different block makes the
                // strings differ.
                for (Block* block : blocks) glow += Glow(block) > 0 ? '*' : '.';
                seen.glowing.push_back(glow);
                ++look;
            }
            Frame();
        }
        for (const auto& entry : AudioMixer::Instance().log.Entries()) {
            if (entry.clip == "Audio_FX/sfx_bump")
                bumps.push_back(entry.time);
            else
                seen.heard.emplace_back(entry.time, entry.clip, entry.volume);
        }
        seen.triggered = triggered;
        for (const QuizRound::Tap& tap : blockManager->Round().Taps())
            if (tap.verdict != QuizRound::Verdict::Refused) seen.verdicts.push_back(tap.verdict);
        // The last tap is at 19 s and play stops at 21 s, by when each wobble must have ended
        // upright.
        for (Block* block : blocks) EXPECT_FLOAT_EQ(block->blockImg->Transform().localRotation, 0);
        return seen;
    };

    std::vector<double> noBumps, bumps;
    std::vector<float> promptTurns, refusedTurns;
    Seen prompt = play(false, noBumps, promptTurns);
    // The playing with refused taps has to come second: the round's taps and the sound log read
    // below are those of the latest run.
    Seen busy = play(true, bumps, refusedTurns);
    EXPECT_TRUE(noBumps.empty());
    ASSERT_EQ(bumps.size(), refused.size());
    EXPECT_EQ(busy.heard, prompt.heard) << "the bumps aside, the same sounds at the same times";
    EXPECT_EQ(busy.triggered, prompt.triggered);
    EXPECT_EQ(busy.verdicts, prompt.verdicts);
    // Two playings that broke off at the same point could still match, so the number of looks is
    // checked as well.
    EXPECT_EQ(busy.glowing.size(), looks.size());
    EXPECT_EQ(busy.glowing, prompt.glowing);
    std::size_t refusedSeen = 0;
    for (const QuizRound::Tap& tap : blockManager->Round().Taps())
        refusedSeen += tap.verdict == QuizRound::Verdict::Refused;
    EXPECT_EQ(refusedSeen, refused.size());
    for (float turn : promptTurns) EXPECT_FLOAT_EQ(turn, 0) << "a taken tap does not wobble";
    int wobbled = 0;
    for (float turn : refusedTurns) wobbled += turn != 0;
    // The second playing has ten taps, four taken and six refused, and exactly the six must have
    // turned their block.
    EXPECT_EQ(wobbled, static_cast<int>(refused.size()));
    for (const auto& entry : AudioMixer::Instance().log.Entries())
        if (entry.clip == "Audio_FX/sfx_bump") {
            EXPECT_FLOAT_EQ(entry.volume, Block_Manager::BumpVolume);
        }
}
