/*
 * Tests the rules of a quiz round on a bare QuizRound, passing in the dealt letters, the
 * character's block and the times as plain arguments. Ask opens a question, TakeTap judges and
 * records each tap, StartHint and GivePrompt add help, and Close ends the taking of taps. Tables
 * of cases drive the verdict and prompt tests, while the hint and listener tests are written out
 * step by step. Time moves only through the values passed in, so the exact seconds can be
 * compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "quiz/QuizListener.h"
#include "quiz/QuizRound.h"

namespace {
using Verdict = QuizRound::Verdict;
using Letters = std::vector<std::string>;

// Writes down everything the round tells, one line an event.
class Recorder : public Object, public QuizListener {
public:
    std::vector<std::string> heard;

    // std::to_string writes a double with six decimals, hence endings such as "at 1.000000" in the
    // expected lines.
    void QuestionAsked(const QuizRound::Question& question, double time) override {
        heard.push_back("asked " + question.Item() + " at " + std::to_string(time));
    }
    void Tapped(const QuizRound::Question&, const QuizRound::Tap& tap) override {
        // Indexed by the verdict's numeric value, so the words must stay in the order of the
        // enumerators.
        static const char* names[] = {"right", "wrong", "refused"};
        heard.push_back(std::string(names[static_cast<int>(tap.verdict)]) + " " + tap.letter +
                        (tap.solvesQuestion ? " solves" : "") + " at " + std::to_string(tap.time));
    }
    void HelpGiven(const QuizRound::Question&, QuizRound::Help help, const std::string& letter, double time) override {
        heard.push_back(std::string(help == QuizRound::Help::Glow ? "glow " : "prompt ") + letter + " at " +
                        std::to_string(time));
    }
};

// One tap and what must come of it. The block is an index into the dealt letters, busy says that
// the character is still reacting, and toFind is empty once the question is solved.
struct Step {
    int block;
    bool busy;
    Verdict verdict;
    int position;        // the position a right tap fills, else -1
    std::string toFind;  // the letter to find after the tap
};

struct RoundCase {
    const char* name;
    QuizRound::Question question;
    Letters dealt;  // block 0 is the character's
    // What Item() must return: the letter to find for a match question, and the whole word for the
    // word kinds, even when only one of its letters is open.
    std::string item;
    std::vector<Step> steps;
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class Rounds : public ::testing::TestWithParam<RoundCase> {};
}  // namespace

TEST_P(Rounds, EachTapGetsOneVerdictAndTheLetterToFindMovesOnlyWhenRight) {
    const RoundCase& c = GetParam();
    QuizRound round;
    round.Ask(c.question, c.dealt, 0, 0);
    EXPECT_EQ(round.Asked().Item(), c.item);
    // The taps come at 1.0, 2.0 and so on, so a negative value means that none has been taken yet.
    double lastTaken = -1;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        SCOPED_TRACE("tap " + std::to_string(i) + " on block " + std::to_string(step.block));
        // Read before the tap, because a taken tap moves the character to the tapped block.
        int standingBefore = round.Standing();
        QuizRound::Tap tap = round.TakeTap(step.block, step.busy, i + 1.0);
        EXPECT_EQ(tap.verdict, step.verdict);
        EXPECT_EQ(tap.position, step.position);
        EXPECT_EQ(round.LetterToFind(), step.toFind);
        EXPECT_EQ(tap.solvesQuestion, step.verdict == Verdict::Right && step.toFind.empty());
        // A wrong tap moves the character as well; only a refused one leaves it where it was.
        EXPECT_EQ(round.Standing(), step.verdict == Verdict::Refused ? standingBefore : step.block);
        if (step.verdict == Verdict::Right) {
            EXPECT_EQ(round.Dealt()[step.block], "") << "the letter left the block";
        }
        if (step.verdict != Verdict::Refused) lastTaken = i + 1.0;
        // LastTaken is null until a tap is taken. The ASSERT stops the test before the pointer is
        // read below if the two disagree. In the first match case the tap at 2.0 is refused, so
        // the last taken one is still that of 1.0.
        ASSERT_EQ(round.LastTaken() != nullptr, lastTaken > 0);
        if (lastTaken > 0) {
            EXPECT_EQ(round.LastTaken()->time, lastTaken) << "the tap the character jumped for";
        }
    }
    EXPECT_TRUE(round.Solved());
    EXPECT_FALSE(round.TakesTaps(false));
    // Refused taps are recorded too: the first match case has four taps, two of them refused, and
    // all four are kept.
    EXPECT_EQ(round.Taps().size(), c.steps.size());
}

// The letter to find is that of the first open position not yet filled. For "apple", block 2 fills
// position 0 with a, then blocks 4 and 1 fill positions 1 and 2, so either copy of p serves for
// either place. For "three" only the last e is open, so the right tap reports position 4 and not
// 3.
INSTANTIATE_TEST_SUITE_P(
    Questions, Rounds,
    ::testing::Values(RoundCase{"MatchFindsTheLowerCase",
                                {QuizType::MATCH, 0, {"B"}, {"b"}},
                                {"", "q", "b", "T"},
                                "b",
                                {{1, false, Verdict::Wrong, -1, "b"},
                                 {2, true, Verdict::Refused, -1, "b"},  // still reacting to the wrong one
                                 {2, false, Verdict::Right, 0, ""},
                                 {3, false, Verdict::Refused, -1, ""}}},  // solved: nothing until the next question
                      RoundCase{"MatchFindsTheUpperCaseAndTheCaseCounts",
                                {QuizType::MATCH, 3, {"a"}, {"A"}},
                                {"", "a", "A"},
                                "A",
                                {{1, false, Verdict::Wrong, -1, "A"}, {2, false, Verdict::Right, 0, ""}}},
                      RoundCase{"AWordWithARepeatedLetterFillsItsPositionsInOrder",
                                {QuizType::WORDHARD, 1, {"a", "p", "p", "l", "e"}, {"a", "p", "p", "l", "e"}},
                                {"", "p", "a", "e", "p", "l"},
                                "apple",
                                {{1, false, Verdict::Wrong, -1, "a"},
                                 {2, false, Verdict::Right, 0, "p"},
                                 {4, false, Verdict::Right, 1, "p"},
                                 {4, false, Verdict::Wrong, -1, "p"},  // its letter has flown: a jump in place
                                 {1, false, Verdict::Right, 2, "l"},
                                 {5, false, Verdict::Right, 3, "e"},
                                 {3, false, Verdict::Right, 4, ""}}},
                      RoundCase{"ANumberWordWithOnlyItsSecondCopyOpen",
                                {QuizType::NUMBER, 2, {"t", "h", "r", "e", "e"}, {"", "", "", "", "e"}},
                                {"", "x", "e"},
                                "three",
                                {{0, false, Verdict::Wrong, -1, "e"},  // the character's own, empty block
                                 {2, false, Verdict::Right, 4, ""}}}),
    [](const ::testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

TEST(QuizRoundTest, TheHintLiesOnABlockShowingTheLetterThatTheCharacterIsNotOn) {
    QuizRound round;
    round.Ask({QuizType::WORDHARD, 0, {"a", "p", "p"}, {"a", "p", "p"}}, {"p", "a", "", "p"}, 2, 0);
    EXPECT_EQ(round.HintBlock(), 1);
    round.TakeTap(1, false, 1);
    // Blocks 0 and 3 both show p and the character is on neither, so the lower index is expected.
    EXPECT_EQ(round.HintBlock(), 0);
    round.TakeTap(0, false, 4);  // the first p: the character stands where the other copy is not
    EXPECT_EQ(round.HintBlock(), 3);
    round.TakeTap(3, false, 7);
    EXPECT_EQ(round.HintBlock(), -1);  // solved
}

namespace {
struct PromptCase {
    const char* name;
    std::vector<double> wrongTaps;  // times of taps on a wrong block, the character idle
    double rightTap;                // when the letter is found; 0: never
    std::vector<double> prompts;    // when the prompts come, given as soon as due
};

void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class Prompts : public ::testing::TestWithParam<PromptCase> {};
}  // namespace

// The glow starts at 5 s; the driver gives each prompt in the first frame it is due.
TEST_P(Prompts, AtTheGlowThenEveryTenSecondsWithoutATapAtMostThree) {
    const PromptCase& c = GetParam();
    QuizRound round;
    // Both c and a are open, so finding c does not solve the question. The case with a right tap
    // can then show that the prompts stop with the letter found, not just with the question.
    round.Ask({QuizType::WORDEASY, 0, {"c", "a", "t"}, {"c", "a", ""}}, {"", "c", "a", "x"}, 0, 0);
    std::vector<double> heard;
    std::size_t nextTap = 0;
    // Runs from 0 to 60 seconds at 60 frames a second, long enough for a fourth prompt to show up
    // if one were given.
    for (int frame = 0; frame <= 60 * 60; ++frame) {
        double now = frame / 60.0;
        // The small tolerance keeps rounding in frame / 60.0 from pushing a tap into the next
        // frame.
        if (nextTap < c.wrongTaps.size() && now >= c.wrongTaps[nextTap] - 1e-9) {
            // Neither block shows c: block 3 has x and block 0 is empty. The first wrong tap goes
            // to block 3, the next to block 0.
            round.TakeTap(nextTap % 2 ? 0 : 3, false, now);
            ++nextTap;
        }
        // After the tap the letter to find is a, so the last condition makes this happen only
        // once.
        if (c.rightTap > 0 && now >= c.rightTap - 1e-9 && round.LetterToFind() == "c") round.TakeTap(1, false, now);
        // Comes before PromptDue in the same frame, since the first prompt is due together with
        // the glow at 5 s.
        if (frame == 5 * 60) round.StartHint(now);
        if (round.PromptDue(now)) {
            round.GivePrompt(now);
            heard.push_back(now);
        }
    }
    ASSERT_EQ(heard.size(), c.prompts.size());
    // The tolerance is far smaller than a frame of 1/60 s, so a prompt given one frame late fails.
    for (std::size_t i = 0; i < heard.size(); ++i) EXPECT_NEAR(heard[i], c.prompts[i], 1e-9) << "prompt " << i;
}

// A tap after the glow starts the ten seconds again: with one at 12, the prompt of 15 is dropped
// and the next come at 22 and 32. A tap at 3, before the glow, changes nothing. Finding the letter
// at 20 cancels the prompt due at 25.
INSTANTIATE_TEST_SUITE_P(Children, Prompts,
                         ::testing::Values(PromptCase{"WhoWaits", {}, 0, {5, 15, 25}},
                                           PromptCase{"WhoTappedBeforeTheGlow", {3}, 0, {5, 15, 25}},
                                           PromptCase{"WhoTapsBetweenPrompts", {12}, 0, {5, 22, 32}},
                                           PromptCase{"WhoFindsTheLetter", {}, 20, {5, 15}}),
                         [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

TEST(QuizRoundTest, TheListenerHearsEveryStepUntilItsOwnerIsGone) {
    // Declared first and so destroyed last, after the round and the recorder, which is an engine
    // Object.
    Engine engine;
    auto recorder = std::make_unique<Recorder>();
    QuizRound round;
    // The round gets a plain pointer; the unique_ptr here keeps ownership.
    round.SetListener(recorder.get());
    round.Ask({QuizType::WORDEASY, 0, {"d", "o", "g"}, {"d", "", ""}}, {"", "x", "d"}, 0, 1);
    round.TakeTap(1, false, 2);
    round.TakeTap(2, true, 3);
    round.StartHint(6);
    round.GivePrompt(6);
    round.TakeTap(2, false, 7);
    round.TakeTap(1, false, 8);
    EXPECT_EQ(recorder->heard,
              (std::vector<std::string>{"asked dog at 1.000000", "wrong x at 2.000000", "refused d at 3.000000",
                                        "glow d at 6.000000", "prompt d at 6.000000", "right d solves at 7.000000",
                                        "refused x at 8.000000"}));

    // The listener is destroyed while still set on the round, with no call to clear it, so the
    // round has to notice by itself.
    recorder.reset();
    round.Ask({QuizType::WORDEASY, 1, {"c", "a", "t"}, {"c", "", ""}}, {"", "c"}, 0, 10);
    round.TakeTap(1, false, 11);  // told to no one, and nothing breaks
    EXPECT_TRUE(round.Solved());

    round.Close();
    round.TakeTap(0, false, 12);
    // Ask began a new list, so the four taps of the first question are gone and only the one at 11
    // counts. After Close a tap is not even recorded as refused.
    EXPECT_EQ(round.Taps().size(), 1u) << "nothing is taken after the quiz is over";
}
