/*
 * Plays single jumps of the quiz character along a row of five blocks and checks when sounds,
 * animation triggers and movements happen. The jump tests deal a word with Ask, which also puts
 * the character on block 0, then tap a block and step the run until an awaited state shows.
 * Expected times are offsets from two moments in the log of heard clips, the jump sound and the
 * spoken letter. TapTime and LandingTime read the last matching entry, so call them only after
 * that sound has played. The last test starts the closing animation directly, without a tap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/quiz/QuizFixture.h"

namespace {
// Blocks on one row at known distances from the first, where the character
// is put: 0, 315, 630, 945 and 1260 units.
class RunnerTest : public QuizTest {
protected:
    void SetUp() override {
        QuizTest::SetUp();
        // Neighbours are 315 apart, so block n lies 315 * n from block 0: -700 + 4 * 315 = 560.
        Build({.blockXs = {-700, -385, -70, 245, 560}});
        blankManager->SetFields();
        blockManager->SetFields();
    }

    // A hard word whose letters are all dealt, with the character on block 0.
    void Ask(const std::vector<std::string>& word) {
        // The word goes in twice, as quiz and as answers. No answer is empty, so each of its
        // letters has to be found.
        blankManager->Init(word, word, QuizType::WORDHARD);
        Arm(word);
        if (pimo->CurBlock.Get() == blocks[0]) return;
        // Put the character on block 0 and deal again around it.
        blocks[0]->SetLetter("");
        pimo->Set(*blocks[0]);
        // The first deal was made with the character on another block, so the letters are dealt
        // afresh now that it stands on block 0.
        Arm(word);
    }

    // The time of the tap: the jump sound.
    static double TapTime() { return Heard("Audio_FX/sfx_jump").back().first; }
    // The time of the landing: the letter spoken.
    static double LandingTime() { return Heard("Audio_FX/Voices/English/AlphabetTTS/").back().first; }
};

// One jump: the index of the block to tap and the seconds expected from tap to landing. The name
// also becomes the suffix of the generated test.
struct JumpCase {
    const char* name;
    int to;
    double seconds;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

class JumpTime : public RunnerTest, public ::testing::WithParamInterface<JumpCase> {};
}  // namespace

// Ties three events to the length of the jump: Jump_End at half of it, the spoken letter at its
// end and Emotion_End two seconds later. For 1260 units that is 0.5, 1.0 and 3.0 s after the tap.
TEST_P(JumpTime, GrowsWithTheDistanceAboveAFloor) {
    const JumpCase& c = GetParam();
    Ask({"c", "a", "t"});
    // Whatever the deal left on the target, it now shows a letter outside the word, so each case
    // is a wrong answer and the landing has a letter to speak.
    blocks[c.to]->SetLetter("x");
    Tap(blocks[c.to]->Owner());
    double tapped = TapTime();
    // Waits for the whole reaction and not just the landing, since Emotion_End is read below as
    // well.
    RunUntil([&] { return pimo->animation_end; });
    EXPECT_AT(LandingTime() - tapped, c.seconds);
    EXPECT_AT(TriggerTime("Jump_End") - tapped, c.seconds / 2);
    EXPECT_AT(TriggerTime("Emotion_End") - tapped, c.seconds + 2);
}

// The times follow distance / 1260 seconds with a floor of 0.35: 315 units would give 0.25 and
// take 0.35, while 630 give 0.5 and 945 give 0.75.
INSTANTIATE_TEST_SUITE_P(Distances, JumpTime,
                         ::testing::Values(JumpCase{"InPlace", 0, 0.35}, JumpCase{"Floor315", 1, 0.35},
                                           JumpCase{"Units630", 2, 0.5}, JumpCase{"Units945", 3, 0.75},
                                           JumpCase{"Units1260", 4, 1.0}),
                         [](const ::testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });

// Follows the letter through its stages: at the landing it passes from the block to the flying
// text, 0.5 s later the blank opens and the flying text is empty, the praise is spoken at 1 s and
// the reaction ends at 2 s.
TEST_F(RunnerTest, ARightLetterFliesIntoItsBlankAndTheCharacterRejoices) {
    Ask({"c", "a", "t"});
    Block* c = BlockShowing("c");
    ASSERT_NE(c, nullptr);
    Tap(c->Owner());
    double tapped = TapTime();
    // Stops as soon as the letter is spoken, so the checks below see the state at the landing,
    // before the half second of flight is over.
    RunUntil([&] { return !Heard("Audio_FX/Voices/English/AlphabetTTS/").empty(); });
    double landed = LandingTime();
    EXPECT_EQ(Heard("Audio_FX/Voices/English/AlphabetTTS/").back().second,
              "Audio_FX/Voices/English/AlphabetTTS/PIMO/PIMO_c");
    EXPECT_EQ(c->Letter(), "");  // it left the block at the landing
    EXPECT_EQ(flying->Owner().GetComponent<Text>()->GetText(), "c");
    EXPECT_TRUE(pimo->check[0]->IsEnabled());
    EXPECT_FALSE(pimo->check[1]->IsEnabled());
    EXPECT_AT(TriggerTime("Joy_Start"), landed);
    // A negative time means that the trigger has not fired.
    EXPECT_LT(TriggerTime("Sad_Start"), 0);

    RunUntil([&] { return !Heard("Audio_FX/sfx_blankOpen").empty(); });
    EXPECT_AT(Heard("Audio_FX/sfx_blankOpen").front().first, landed + 0.5);
    EXPECT_FLOAT_EQ(blanks[0]->T_ans()->color.a, 1);
    EXPECT_EQ(flying->Owner().GetComponent<Text>()->GetText(), "");
    Vec2 arrived = flying->Transform().WorldPosition(), blank = blanks[0]->Transform().WorldPosition();
    EXPECT_NEAR(arrived.x, blank.x, 1e-3);
    EXPECT_NEAR(arrived.y, blank.y, 1e-3);

    RunUntil([&] { return pimo->animation_end; });
    EXPECT_AT(Now(), landed + 2);
    auto right = Heard("Audio_FX/Voices/English/Check/PIMO/Right/");
    ASSERT_EQ(right.size(), 1u);
    EXPECT_AT(right[0].first, landed + 1);
    EXPECT_TRUE(Heard("Audio_FX/Voices/English/Check/PIMO/Wrong/").empty());
    EXPECT_TRUE(Heard("Audio_FX/sfx_oops").empty());
    EXPECT_FALSE(pimo->check[0]->IsEnabled());
    EXPECT_GT(landed, tapped);
}

TEST_F(RunnerTest, AWrongLetterStaysAndTheCharacterIsSadForTwoSeconds) {
    Ask({"c", "a", "t"});
    Block* wrong = WrongBlock("c");
    // Copied before the tap, to compare with what the block shows after the landing.
    std::string letter = wrong->Letter();
    Tap(wrong->Owner());
    RunUntil([&] { return !Heard("Audio_FX/Voices/English/AlphabetTTS/").empty(); });
    double landed = LandingTime();
    EXPECT_EQ(wrong->Letter(), letter);
    EXPECT_EQ(flying->Owner().GetComponent<Text>()->GetText(), "");
    EXPECT_AT(TriggerTime("Sad_Start"), landed);
    ASSERT_EQ(Heard("Audio_FX/sfx_oops").size(), 1u) << "a soft oops with the sad face";
    EXPECT_AT(Heard("Audio_FX/sfx_oops")[0].first, landed);
    EXPECT_TRUE(pimo->check[1]->IsEnabled());
    // 1.9 of the 2 s of sadness: an end that came too early would show here, and the exact end is
    // timed below.
    Advance(1.9);
    EXPECT_TRUE(pimo->check[1]->IsEnabled());
    EXPECT_FALSE(pimo->animation_end);
    RunUntil([&] { return pimo->animation_end; });
    EXPECT_AT(Now(), landed + 2);
    EXPECT_FALSE(pimo->check[1]->IsEnabled());
    auto wrongLines = Heard("Audio_FX/Voices/English/Check/PIMO/Wrong/");
    ASSERT_EQ(wrongLines.size(), 1u);
    EXPECT_AT(wrongLines[0].first, landed + 1);
    EXPECT_TRUE(Clips("Audio_FX/sfx_blankOpen").empty());
}

TEST_F(RunnerTest, TheJumpArcsWithItsShadowAndTheBlocksDipAtTakeOffAndLanding) {
    Ask({"c", "a", "t"});
    blocks[2]->SetLetter("x");
    RectTransform& body = pimo->skeleton_Pimo->Transform();
    RectTransform& shadow = pimo->img_Shadow->Transform();
    RectTransform& left = blocks[0]->blockImg->Transform();
    RectTransform& landing = blocks[2]->blockImg->Transform();
    float restY = pimo->Transform().WorldPosition().y;
    // The character stands 30 above its block's position, so the landing dip of 30 brings it down
    // to that position for a moment.
    float landY = blocks[2]->Transform().WorldPosition().y + 30;

    Tap(blocks[2]->Owner());  // 630 units: 0.5 s
    double tapped = TapTime();
    // The extremes start from the resting values, so a part that never moves fails the checks
    // below.
    float highest = 0, smallestShadow = 1, leftDip = 0, landingDip = 0, lowest = restY;
    double highestAt = 0;
    // Samples each frame for 0.8 s, which is 0.5 s of flight and 0.3 s for the blocks to come back
    // to rest.
    while (Now() < tapped + 0.8) {
        Frame();
        if (body.localPosition.y > highest) {
            highest = body.localPosition.y;
            highestAt = Now();
        }
        smallestShadow = std::min(smallestShadow, shadow.localScale.x);
        leftDip = std::min(leftDip, left.localPosition.y);
        landingDip = std::min(landingDip, landing.localPosition.y);
        // Only frames after the landing count, so the take-off cannot supply the lowest point.
        if (Now() > tapped + 0.5) lowest = std::min(lowest, pimo->Transform().WorldPosition().y);
    }
    // The peak may fall between two frames, hence the tolerance.
    EXPECT_NEAR(highest, 200, 0.5);
    EXPECT_AT(highestAt - tapped, 0.25);
    EXPECT_NEAR(smallestShadow, 0.5f, 0.01);
    EXPECT_NEAR(leftDip, -10, 0.5);
    EXPECT_NEAR(landingDip, -30, 0.5);
    EXPECT_NEAR(lowest, landY - 30, 0.5);
    // Everything comes back to rest.
    EXPECT_FLOAT_EQ(body.localPosition.y, 0);
    EXPECT_FLOAT_EQ(shadow.localScale.x, 1);
    EXPECT_FLOAT_EQ(left.localPosition.y, 0);
    EXPECT_FLOAT_EQ(landing.localPosition.y, 0);
    EXPECT_NEAR(pimo->Transform().WorldPosition().y, landY, 1e-3);
}

// On a jump of 1 s the dust unfreezes at the top, 0.5 s after the tap, while its object is still
// inactive. The object becomes active at the landing, and the dust freezes again at 1.5 s, one
// second after it began.
TEST_F(RunnerTest, TheDustRunsFromTheTopOfTheJumpForOneSecond) {
    Ask({"c", "a", "t"});
    FigureView& dust = *pimo->skeleton_Dust;
    blocks[4]->SetLetter("x");
    Tap(blocks[4]->Owner());  // 1260 units: 1 s
    double tapped = TapTime();
    EXPECT_TRUE(dust.freeze);
    RunUntil([&] { return !dust.freeze; });
    EXPECT_AT(Now() - tapped, 0.5);
    EXPECT_FALSE(dust.Owner().ActiveSelf());
    RunUntil([&] { return dust.Owner().ActiveSelf(); });
    EXPECT_AT(Now() - tapped, 1.0);
    RunUntil([&] { return dust.freeze; });
    EXPECT_AT(Now() - tapped, 1.5);
}

TEST_F(RunnerTest, AtTheEndTheCharacterRisesAboveTheTouchTextGrowsAndShowsThePraise) {
    Ask({"c", "a", "t"});
    Vec2 touch = textTouch->Transform().WorldPosition();
    // Read before the animation starts, because the final size is three times this one.
    float bodyScale = pimo->skeleton_Pimo->Transform().localScale.x;
    double start = Now();
    pimo->MissionCompleteAnimation();
    Frame();
    EXPECT_AT(TriggerTime("Cheer"), start + Step);
    RunUntil([&] { return std::abs(pimo->Transform().WorldPosition().y - (touch.y + 150)) < 1e-3; }, 1);
    EXPECT_AT(Now() - start, 0.5);
    EXPECT_NEAR(pimo->Transform().WorldPosition().x, touch.x, 1e-3);
    RunUntil([&] { return std::abs(pimo->skeleton_Pimo->Transform().localScale.x - bodyScale * 3) < 1e-4; }, 2);
    EXPECT_AT(Now() - start, 1.0);
    EXPECT_FLOAT_EQ(bubble->SpeechBubbleImg()->color.a, 1);
}
