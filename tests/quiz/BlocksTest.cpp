/*
 * Checks how Block_Manager deals letters onto the blocks, where the character stands and jumps,
 * and when a block glows as a hint. Dealing tests call Arm again and again and look at the letters
 * alone; the others mostly call Ask, which sets the blanks as well, then tap through the event
 * system and run frames. Deals and the starting block are random, so the tests find blocks by the
 * letter they show and repeat what must hold for any deal. What the manager reports at the end of
 * a question lands in the fixture's probe.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "tests/quiz/QuizFixture.h"

namespace {
using Letters = std::vector<std::string>;

class BlocksTest : public QuizTest {
protected:
    void Make(MissionShape shape = {}) {
        Build(shape);
        blankManager->SetFields();
        blockManager->SetFields();
    }

    // A question on the board and the blocks, as the quiz asks it.
    void Ask(const Letters& quiz, const Letters& answers, QuizType type,
             SaveConstData::Table letters = SaveConstData::Lowercase) {
        // Both managers get the same answers, so that the letter of a right tap finds its blank
        // open; Arm alone is enough where nothing is tapped.
        blankManager->Init(quiz, answers, type);
        Arm(answers, letters);
    }

    float Glow(Block* block) const { return block->img_highlight->color.a; }

    static std::string OtherCase(const std::string& letter) {
        char c = letter[0];
        return std::string(
            1, static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c)));
    }
};

// An equal copy of the alphabet, which must not count as the alphabet itself.
const std::array<std::string_view, 52> alphabetCopy = SaveConstData::Alphabet;

struct DealCase {
    const char* name;
    Letters answers;
    SaveConstData::Table letters;
    bool bothCasesTaken;  // the other case of an answer letter is never a distractor
};

void PrintTo(const DealCase& c, std::ostream* os) { *os << c.name; }

class Dealing : public BlocksTest, public ::testing::WithParamInterface<DealCase> {};
}  // namespace

TEST_P(Dealing, AnswerLettersAmongDistinctDistractorsAndNothingUnderTheCharacter) {
    const DealCase& c = GetParam();
    Make();
    std::set<std::string> answerLetters(c.answers.begin(), c.answers.end());
    // One deal could be right by luck, so twenty are checked; the fixture's fixed seed makes them
    // the same twenty on every run.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Arm(c.answers, c.letters);
        EXPECT_EQ(pimo->CurBlock->Letter(), "");
        Letters dealt = DealtLetters();
        // The block under the character gets no letter, so eight blocks deal seven.
        ASSERT_EQ(dealt.size(), blocks.size() - 1);

        // Each answer letter found is taken out of this copy, so the second "p" of "apple" needs a
        // second block. What is left at the end are the distractors.
        Letters remaining = dealt;
        for (const std::string& letter : c.answers) {
            auto found = std::find(remaining.begin(), remaining.end(), letter);
            ASSERT_NE(found, remaining.end()) << "answer letter " << letter << " not dealt as often as asked";
            remaining.erase(found);
        }
        std::set<std::string> distractors(remaining.begin(), remaining.end());
        EXPECT_EQ(distractors.size(), remaining.size()) << "distractors repeat";
        for (const std::string& letter : remaining) {
            EXPECT_FALSE(answerLetters.contains(letter)) << letter;
            if (c.bothCasesTaken) {
                EXPECT_FALSE(answerLetters.contains(OtherCase(letter))) << letter;
            }
            EXPECT_NE(std::find(c.letters.begin(), c.letters.end(), letter), c.letters.end()) << letter;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Questions, Dealing,
    ::testing::Values(DealCase{"WordFromLowerCase", {"d", "o", "g"}, SaveConstData::Lowercase, false},
                      DealCase{
                          "RepeatedLettersAreAllDealt", {"a", "p", "p", "l", "e"}, SaveConstData::Lowercase, false},
                      DealCase{"MatchTakesBothCasesOfTheAnswer", {"B"}, SaveConstData::Alphabet, true},
                      DealCase{"MatchOfALowerCaseAnswer", {"g"}, SaveConstData::Alphabet, true}),
    [](const ::testing::TestParamInfo<DealCase>& info) { return std::string(info.param.name); });

TEST_F(BlocksTest, OnlyTheAlphabetTableItselfTakesTheOtherCase) {
    Make();
    bool otherCaseDealt = false, bothCasesDealt = false;
    for (int round = 0; round < 60; ++round) {
        // The same 52 letters in other storage, so "b" may be dealt beside "B". With six
        // distractors a deal it need not come up in a given round, hence one flag gathered over 60
        // rounds.
        Arm({"B"}, alphabetCopy);
        Letters dealt = DealtLetters();
        otherCaseDealt |= std::find(dealt.begin(), dealt.end(), "b") != dealt.end();
        Arm({"B"}, SaveConstData::Alphabet);
        dealt = DealtLetters();
        bothCasesDealt |= std::find(dealt.begin(), dealt.end(), "b") != dealt.end();
    }
    EXPECT_TRUE(otherCaseDealt);
    EXPECT_FALSE(bothCasesDealt);
}

TEST_F(BlocksTest, TheCharacterStandsOnARandomBlockChosenOncePerQuiz) {
    Make();
    std::set<Block*> starts;
    for (int run = 0; run < 30; ++run) {
        // Stands for the start of a new quiz: after it the next Arm may put the character on
        // another block, while Arm on its own does not.
        blockManager->SetFields();
        Arm({"c"});
        Block* start = pimo->CurBlock.Get();
        ASSERT_NE(start, nullptr);
        starts.insert(start);
        EXPECT_NEAR(pimo->Transform().WorldPosition().y, start->Transform().WorldPosition().y + 30, 1e-3);
        EXPECT_NEAR(pimo->Transform().WorldPosition().x, start->Transform().WorldPosition().x, 1e-3);
        Arm({"d"});  // a later question keeps the character where it is
        EXPECT_EQ(pimo->CurBlock.Get(), start);
    }
    EXPECT_GT(starts.size(), 4u);
}

TEST_F(BlocksTest, TheCurrentLettersBlockGlowsAfterFiveSecondsUntilItIsTapped) {
    Make();
    Ask({"c", "a", "t"}, {"c", "a", "t"}, QuizType::WORDHARD);
    Block* c = BlockShowing("c");
    // The scene is new and Ask runs no frame, so the clock reads 0 when "c" becomes current and
    // the time returned is the delay itself.
    double glowing = RunUntil([&] { return Glow(c) > 0; });
    EXPECT_NEAR(glowing, 5, 2 * Step);
    for (Block* block : blocks)
        if (block != c) {
            EXPECT_FLOAT_EQ(Glow(block), 0);
        }

    Tap(c->Owner());
    EXPECT_FLOAT_EQ(Glow(c), 0);
    Advance(1);
    EXPECT_FLOAT_EQ(Glow(c), 0);  // stopped, not just reset
}

TEST_F(BlocksTest, EachNewLetterRearmsTheHintFromTheMomentItBecomesCurrent) {
    Make();
    Ask({"c", "a", "t"}, {"c", "a", "t"}, QuizType::WORDHARD);
    // Without this second, a timer left running from the question's start would fire at nearly the
    // same time as one started by the tap.
    Advance(1);
    Block* a = BlockShowing("a");
    Tap(BlockShowing("c")->Owner());
    double current = Now();  // the tap on "c" makes "a" current
    RunUntil([&] { return Glow(a) > 0; });
    EXPECT_NEAR(Now() - current, 5, 2 * Step);
}

TEST_F(BlocksTest, AWrongTapJumpsThereButLeavesTheLetterTheHintAndItsTimer) {
    Make();
    Ask({"c", "a", "t"}, {"c", "a", "t"}, QuizType::WORDHARD);
    Block* c = BlockShowing("c");
    Block* wrong = WrongBlock("c");
    Advance(2);
    Tap(wrong->Owner());
    EXPECT_EQ(pimo->CurBlock.Get(), wrong);
    EXPECT_EQ(blockManager->LetterToTap(), "c");
    // The hint still comes 5 s after "c" became current, not after the tap.
    RunUntil([&] { return Glow(c) > 0; });
    // A timer restarted by the tap at 2 s would bring the glow at about 7 s.
    EXPECT_NEAR(Now(), 5, 2 * Step);

    // and a wrong tap while it glows leaves it glowing.
    RunUntil([&] { return pimo->animation_end; });
    Tap(WrongBlock("c")->Owner());
    float before = Glow(c);
    Advance(0.2);
    EXPECT_GT(Glow(c), 0);
    // The alpha keeps changing while a block glows, so a different value 0.2 s later means the
    // hint is still running.
    EXPECT_NE(Glow(c), before);
}

TEST_F(BlocksTest, ATapOnTheCharactersOwnBlockIsAWrongJumpInPlace) {
    Make();
    Ask({"c", "a", "t"}, {"c", "a", "t"}, QuizType::WORDHARD);
    Block* own = pimo->CurBlock.Get();
    Tap(own->Owner());
    // The block stays the same, so the running animation is the sign that the tap was taken.
    EXPECT_FALSE(pimo->animation_end);
    EXPECT_EQ(pimo->CurBlock.Get(), own);
    RunUntil([&] { return pimo->animation_end; });
    EXPECT_GE(TriggerTime("Sad_Start"), 0);
    EXPECT_EQ(blockManager->LetterToTap(), "c");
}

TEST_F(BlocksTest, TapsAreRefusedWhileTheCharacterIsBusyAndBetweenQuestions) {
    Make();
    Ask({"c", "a", "t"}, {"c", "", ""}, QuizType::WORDEASY);
    Block* c = BlockShowing("c");
    Block* other = WrongBlock("c");
    Tap(other->Owner());
    ASSERT_EQ(pimo->CurBlock.Get(), other);
    // The waits add up: the taps fall about 0.1, 0.6 and 2.2 s after the jump began.
    for (double wait : {0.1, 0.5, 1.5}) {  // jumping, just landed, reacting
        Advance(wait);
        Tap(c->Owner());
        EXPECT_EQ(pimo->CurBlock.Get(), other);
    }
    RunUntil([&] { return pimo->animation_end; });
    EXPECT_EQ(Clips("Audio_FX/sfx_jump").size(), 1u);

    Tap(c->Owner());  // the question's only letter
    // The report comes with the tap itself, while the character is still in the air; the later
    // check of one report shows that landing adds none.
    EXPECT_EQ(probe->reports, std::vector<bool>{true});
    EXPECT_TRUE(blockManager->Changing());
    RunUntil([&] { return pimo->animation_end; });
    Tap(other->Owner());
    Advance(1);
    EXPECT_EQ(pimo->CurBlock.Get(), c);
    EXPECT_EQ(Clips("Audio_FX/sfx_jump").size(), 2u);
    EXPECT_EQ(probe->reports.size(), 1u);
    EXPECT_FALSE(blockManager->TakesTaps());
}

TEST_F(BlocksTest, TheLastLetterTappedWithinFiveSecondsLeavesNoGlow) {
    Make();
    Ask({"c", "a", "t"}, {"c", "", ""}, QuizType::WORDEASY);
    Tap(BlockShowing("c")->Owner());
    Advance(8);
    for (Block* block : blocks) EXPECT_FLOAT_EQ(Glow(block), 0);
}

// With a repeated letter, the block tapped for the first copy still shows it
// while the character jumps there: the hint for the second copy must go to
// the other block, and nothing of it may outlive the question.
TEST_F(BlocksTest, TheHintForARepeatedLetterLiesOnTheOtherCopyAndTheNextQuestionStartsDark) {
    Make();
    // Both copies take a turn, since a hint that goes to the first block showing "p" would be
    // right in one of the two passes.
    for (int tapped : {0, 1}) {
        SCOPED_TRACE("tapping p number " + std::to_string(tapped));
        Ask({"a", "p", "p", "l", "e"}, {"a", "p", "p", "l", "e"}, QuizType::WORDHARD);
        TapAndSettle("a");
        std::vector<Block*> ps;
        for (Block* block : blocks)
            if (block->Letter() == "p") ps.push_back(block);
        ASSERT_EQ(ps.size(), 2u);
        Block* other = ps[1 - tapped];
        Tap(ps[tapped]->Owner());
        RunUntil([&] { return Glow(ps[0]) > 0 || Glow(ps[1]) > 0; });
        EXPECT_GT(Glow(other), 0);
        EXPECT_FLOAT_EQ(Glow(ps[tapped]), 0);
        RunUntil([&] { return pimo->animation_end; });
        // BlockShowing passes over the block the character stands on, so this "p" is the copy not
        // tapped yet.
        for (const char* letter : {"p", "l", "e"}) TapAndSettle(letter);
        ASSERT_TRUE(blockManager->Changing());

        Ask({"c", "a", "t"}, {"c", "a", "t"}, QuizType::WORDHARD);
        Advance(1);
        for (Block* block : blocks) EXPECT_FLOAT_EQ(Glow(block), 0) << block->Letter();
        // 1 + 4.5 s is 5.5 s into the question, just past the five of the hint.
        Advance(4.5);  // the hint of "c" has come
        for (Block* block : blocks) {
            if (block == BlockShowing("c"))
                EXPECT_GT(Glow(block), 0);
            else
                EXPECT_FLOAT_EQ(Glow(block), 0) << block->Letter();
        }
        TapAndSettle("c");
        TapAndSettle("a");
        TapAndSettle("t");
    }
}

TEST_F(BlocksTest, AnEmptyAnswerListReportsAtOnceAndChangesNothing) {
    Make();
    Ask({"c", "a", "t"}, {"c", "", ""}, QuizType::WORDEASY);
    Letters before = DealtLetters();
    Block* standing = pimo->CurBlock.Get();
    Arm({});
    // The comparison is with the whole list: one report, and false in it, where a finished
    // question reports true.
    EXPECT_EQ(probe->reports, std::vector<bool>{false});
    EXPECT_EQ(DealtLetters(), before);
    EXPECT_EQ(pimo->CurBlock.Get(), standing);
    EXPECT_EQ(blockManager->LetterToTap(), "c");
}

// Content beyond the blocks' limits is reported, naming the question; the
// blocks deal what they can.
TEST_F(BlocksTest, TooFewBlocksForTheAnswerLeavesLettersOut) {
    Make({.blockXs = {-300, -100, 100, 300}});
    Ask({"b", "a", "n", "a", "n", "a"}, {"b", "a", "n", "a", "n", "a"}, QuizType::WORDHARD);
    EXPECT_TRUE(LogHasError("Question \"banana\" has more letters than the 4 blocks"));
    // Four blocks less the one under the character hold three of the six letters.
    EXPECT_EQ(DealtLetters().size(), 3u);
}

TEST_F(BlocksTest, TooManyBlocksForTheLetterSetLeavesBlocksEmpty) {
    MissionShape shape;
    shape.blockXs.clear();
    for (int i = 0; i < 30; ++i) shape.blockXs.push_back(-900.0f + 60 * i);
    Make(shape);
    Ask({"c", "a", "t"}, {"c", "", ""}, QuizType::WORDEASY);
    // An empty answer is written as an underscore, so {"c", "", ""} reads "c__".
    EXPECT_TRUE(LogHasError("Question \"c__\": the letter set runs out of distractors"));
    Letters dealt = DealtLetters();
    // Thirty blocks less the character's leave 29; "c" and the 25 other lower-case letters fill
    // 26, and three stay empty.
    EXPECT_EQ(std::count(dealt.begin(), dealt.end(), ""), 3);
    EXPECT_EQ(blockManager->LetterToTap(), "c");
}
