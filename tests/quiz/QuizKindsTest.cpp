/*
 * Plays whole quizzes of four kinds on the fixture's scene and checks what was asked, which clips
 * were heard and when each question followed the last. Solve taps through one question by
 * following the letter the quiz's view names, and PlayThrough repeats it until the view reports
 * the end, collecting one Question record per round. A per-kind check function then examines that
 * list. The quiz, blocks, sound history and running time belong to the fixture and are shared by
 * the helpers, so a quiz must be started before View, Solve or PlayThrough is used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/SaveConstData.h"
#include "quiz/QuizListener.h"
#include "quiz/Quiz_Match.h"
#include "quiz/Quiz_Number.h"
#include "quiz/Quiz_WordEasy.h"
#include "quiz/Quiz_WordHard.h"
#include "tests/quiz/QuizFixture.h"

namespace {
using Letters = std::vector<std::string>;

// One question as the child met it.
struct Question {
    // An answer entry is empty where the letter is already given, so the non-empty entries are the
    // ones the child has to tap.
    Letters quiz, answer;
    float boardX = 0, answerX = 0;    // the match kind's two halves
    std::vector<std::string> spoken;  // the word clips heard while it was open
};

std::string Joined(const Letters& letters) {
    std::string word;
    for (const std::string& letter : letters) word += letter;
    return word;
}

class QuizKindsTest : public QuizTest {
protected:
    // StartQuiz takes the class as a template argument, so a kind known only at run time has to be
    // mapped here. The match kind is the one that also asks for the letter picture.
    Quiz& Start(Quiz::Type type) {
        switch (type) {
            case Quiz::Type::MATCH: return StartQuiz<Quiz_Match>({.letterPicture = true});
            case Quiz::Type::WORDHARD: return StartQuiz<Quiz_WordHard>();
            case Quiz::Type::NUMBER: return StartQuiz<Quiz_Number>();
            case Quiz::Type::WORDEASY: return StartQuiz<Quiz_WordEasy>();
        }
        // Reached only by a value outside the four cases. Without the throw, a function returning
        // a reference would run off its end.
        throw std::logic_error("unknown kind");
    }

    Quiz::View View() { return quizComponent->CurrentView(); }

    // Taps every letter of the current question in order; returns the time
    // of the last, correct, tap.
    double Solve() {
        // Stays -1 if no tap is made, which happens when the blocks are already changing or the
        // first letter is on no block.
        double lastTap = -1;
        // The solving tap sets the blocks changing at once, and that is what ends the loop.
        while (!blockManager->Changing()) {
            std::string letter = View().letterToTap;
            Block* block = BlockShowing(letter);
            // ADD_FAILURE only records the failure, so the return is needed to keep the null block
            // from being dereferenced below.
            if (!block) {
                ADD_FAILURE() << "no block shows " << letter;
                return lastTap;
            }
            Tap(block->Owner());
            // Heard gives pairs of time and clip. The jump sound of the tap just made is the last
            // one, so its time stands for the time of the tap.
            lastTap = Heard("Audio_FX/sfx_jump").back().first;
            // A tap during the jump would not be taken, so the next letter waits for the
            // animation. After the solving tap there is no wait, which lets the caller measure the
            // pause from that moment.
            if (!blockManager->Changing()) RunUntil([&] { return pimo->animation_end; });
        }
        return lastTap;
    }

    // Plays the whole quiz; checks that each question follows `pause` after
    // the last tap of the one before, and the end as well.
    std::vector<Question> PlayThrough(double pause) {
        std::vector<Question> questions;
        auto& textHalf = textQuiz->Transform();
        auto& answerHalf = blankManager->Transform();
        while (!View().ended) {
            Quiz::View view = View();
            // Heard returns the whole history, so this count marks where the clips of the current
            // question begin. Those from here up to the opening of the next question are credited
            // to it.
            std::size_t heardBefore = Heard("TTS/").size();
            // Recorded before Solve, because the view moves on with the taps and shows another
            // question afterwards.
            Question question{view.quiz, view.answer, textHalf.localPosition.x, answerHalf.localPosition.x, {}};
            double lastTap = Solve();
            // The next question re-arms the blocks; after the last, the end.
            double next = RunUntil([&] { return !blockManager->Changing() || View().ended; }, 10);
            // With a last tap at 12.0 and a pause of 5.5, the next question, or the end, must come
            // at 17.5.
            EXPECT_AT(next, lastTap + pause) << "question " << view.questionNumber;
            auto heard = Heard("TTS/");
            for (std::size_t i = heardBefore; i < heard.size(); ++i) question.spoken.push_back(heard[i].second);
            questions.push_back(question);
            // The longest kind asks 26 questions, so only a quiz that fails to end gets here. The
            // loop then stops with 31 records, and a caller's check of the count fails.
            if (questions.size() > 30) break;
        }
        return questions;
    }
};

namespace {
// Hears a quiz as a progress record would.
class QuizEar : public Component, public QuizListener {
public:
    std::vector<std::string> asked;
    int right = 0, solved = 0;
    void QuestionAsked(const QuizRound::Question& question, double) override { asked.push_back(question.Item()); }
    // Each comparison adds 1 or 0. A tap that solves a question is also a right one, so it raises
    // both counters.
    void Tapped(const QuizRound::Question&, const QuizRound::Tap& tap) override {
        right += tap.verdict == QuizRound::Verdict::Right;
        solved += tap.solvesQuestion;
    }
};
}  // namespace

// The mission flow sets the listener on a freshly placed quiz, before Init.
TEST_F(QuizKindsTest, AListenerSetBeforeInitHearsEveryQuestionOfTheQuiz) {
    // Built by hand instead of through StartQuiz, to leave a moment between creating the component
    // and Init in which the listener can be set.
    Build({}, [](GameObject& root) { return &root.AddComponent<Quiz_WordEasy>(); });
    QuizEar& ear = mission->AddComponent<QuizEar>();
    quizComponent->Round().SetListener(&ear);
    ending = &mission->AddComponent<EndProbe>();
    quizComponent->Init(ending->Bind());
    std::vector<Question> questions = PlayThrough(5.5);
    ASSERT_EQ(ear.asked.size(), questions.size());
    for (std::size_t i = 0; i < questions.size(); ++i) EXPECT_EQ(ear.asked[i], Joined(questions[i].quiz));
    // An easy question leaves only its first letter open, so six questions take six right taps and
    // each of them solves its question.
    EXPECT_EQ(ear.right, 6);
    EXPECT_EQ(ear.solved, 6);
    EXPECT_EQ(ending->calls, 1);
}

// One row of the table below: the kind, the number of questions it announces and asks, the seconds
// from a solving tap to what follows, and the check run on the collected questions.
struct KindCase {
    const char* name;
    Quiz::Type type;
    int questions;
    double pause;
    std::function<void(const std::vector<Question>&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KindCase. Failure messages then show the name instead of raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the fixture's own.
class EveryKind : public QuizKindsTest, public ::testing::WithParamInterface<KindCase> {};

bool IsOneOf(const std::string& word, auto table) { return std::find(table.begin(), table.end(), word) != table.end(); }

// The positions still open in `answer`.
std::vector<std::size_t> OpenPositions(const Letters& answer) {
    // For an answer of {"", "", "e"} the result is {2}.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < answer.size(); ++i)
        if (!answer[i].empty()) open.push_back(i);
    return open;
}

// Question i must ask letter i of the tables, in either case, and the other case must be the
// answer. The index is within the tables because the caller has already asserted 26 questions.
void CheckMatch(const std::vector<Question>& questions) {
    float upperX = 0, lowerX = 0;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        SCOPED_TRACE("question " + std::to_string(i));
        const Question& q = questions[i];
        std::string lower(SaveConstData::Lowercase[i]), upper(SaveConstData::Uppercase[i]);
        ASSERT_EQ(q.quiz.size(), 1u);
        ASSERT_EQ(q.answer.size(), 1u);
        bool lowerGiven = q.quiz[0] == lower;
        // If the letter is neither form, lowerGiven is false and the comparison with the
        // upper-case form fails here.
        EXPECT_EQ(q.quiz[0], lowerGiven ? lower : upper);
        EXPECT_EQ(q.answer[0], lowerGiven ? upper : lower);
        // The upper-case picture keeps one place and the lower-case one the other.
        float upperAt = lowerGiven ? q.answerX : q.boardX, lowerAt = lowerGiven ? q.boardX : q.answerX;
        // No coordinates are written into the test: the first question sets both places and the
        // later ones are compared with them.
        if (i == 0) {
            upperX = upperAt;
            lowerX = lowerAt;
        }
        EXPECT_FLOAT_EQ(upperAt, upperX);
        EXPECT_FLOAT_EQ(lowerAt, lowerX);
        EXPECT_EQ(q.spoken, (std::vector<std::string>{"TTS/" + q.quiz[0], "TTS/" + q.quiz[0]}));
    }
    // If both pictures lay on the same spot, the comparisons above would still pass.
    EXPECT_NE(upperX, lowerX);
    int lowerGiven = 0;
    for (std::size_t i = 0; i < questions.size(); ++i)
        lowerGiven += questions[i].quiz[0] == SaveConstData::Lowercase[i];
    // The strict bounds demand a mixture: a run that gives the same case 26 times fails on one
    // side or the other.
    EXPECT_GT(lowerGiven, 0);
    EXPECT_LT(lowerGiven, 26);
}

void CheckWordHard(const std::vector<Question>& questions) {
    std::set<std::string> words;
    for (const Question& q : questions) {
        std::string word = Joined(q.quiz);
        EXPECT_TRUE(IsOneOf(word, SaveConstData::Words)) << word;
        EXPECT_EQ(q.answer, q.quiz);
        EXPECT_EQ(q.spoken, (std::vector<std::string>{"TTS/" + word, "TTS/" + word}));
        words.insert(word);
    }
    // Repeated words fall together in the set, so a size of five proves that no word was asked
    // twice.
    EXPECT_EQ(words.size(), 5u);
}

void CheckNumber(const std::vector<Question>& questions) {
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const Question& q = questions[i];
        EXPECT_EQ(Joined(q.quiz), SaveConstData::Numbers[i]);
        std::vector<std::size_t> open = OpenPositions(q.answer);
        // Must be an ASSERT, since the next line reads open[0].
        ASSERT_EQ(open.size(), 1u) << Joined(q.quiz);
        EXPECT_EQ(q.answer[open[0]], q.quiz[open[0]]);
        EXPECT_EQ(q.spoken, (std::vector<std::string>{"TTS/" + Joined(q.quiz), "TTS/" + Joined(q.quiz)}));
    }
}

void CheckWordEasy(const std::vector<Question>& questions) {
    // Needs a non-empty list, which the caller's assertion on the count guarantees.
    char first = questions[0].quiz[0][0];
    EXPECT_GE(first, 'b');
    EXPECT_LE(first, 'u');
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const Question& q = questions[i];
        // The questions walk through the alphabet. Starting at 'u', the sixth has i = 5 and begins
        // with 'z', which is why no later start is allowed.
        EXPECT_EQ(q.quiz[0][0], first + static_cast<char>(i));
        EXPECT_TRUE(IsOneOf(Joined(q.quiz), SaveConstData::Words)) << Joined(q.quiz);
        EXPECT_EQ(OpenPositions(q.answer), std::vector<std::size_t>{0});
        EXPECT_EQ(q.answer[0], q.quiz[0]);
    }
}
}  // namespace

TEST_P(EveryKind, AsksItsQuestionsOneAfterAnotherAndEndsOnce) {
    const KindCase& c = GetParam();
    Quiz& quiz = Start(c.type);
    EXPECT_EQ(quiz.type, c.type);
    EXPECT_EQ(View().quizCount, c.questions);
    std::vector<Question> questions = PlayThrough(c.pause);
    // Asserted before the check runs, because the check functions index the list and the tables
    // without testing sizes.
    ASSERT_EQ(static_cast<int>(questions.size()), c.questions);
    c.check(questions);
    EXPECT_EQ(ending->calls, 1);
    // Ten more seconds would reveal a second call of the end callback.
    Advance(10);
    EXPECT_EQ(ending->calls, 1);
}

// The last argument turns each name into a test-name suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind,
                         ::testing::Values(KindCase{"Match", Quiz::Type::MATCH, 26, 4.5, CheckMatch},
                                           KindCase{"WordHard", Quiz::Type::WORDHARD, 5, 5.5, CheckWordHard},
                                           KindCase{"Number", Quiz::Type::NUMBER, 10, 5.5, CheckNumber},
                                           KindCase{"WordEasy", Quiz::Type::WORDEASY, 6, 5.5, CheckWordEasy}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(QuizKindsTest, TheEndCheersThenSpeaksTheShownPraiseLineThenCallsTheMissionBack) {
    StartQuiz<Quiz_WordEasy>();
    PlayThrough(5.5);
    ASSERT_EQ(ending->calls, 1);
    EXPECT_TRUE(ending->cheeredBefore);
    // The expected clip is built from the index of the line the bubble shows, so text and voice
    // must agree: index 2 calls for the clip ending in Success2.
    std::string praise = "Audio_FX/Voices/English/Success/PIMO/PIMO_Success" + std::to_string(bubble->PraiseIndex());
    ASSERT_FALSE(ending->heardBefore.empty());
    EXPECT_EQ(ending->heardBefore.back(), praise);
    EXPECT_EQ(Clips("Audio_FX/Voices/English/Success/"), std::vector<std::string>{praise});
}

TEST_F(QuizKindsTest, AfterTheEndTheBlocksStayAsTheyWereAndTakeNoTaps) {
    StartQuiz<Quiz_Number>();
    PlayThrough(5.5);
    Letters letters = DealtLetters();
    std::size_t jumps = Clips("Audio_FX/sfx_jump").size();
    // The block the character stands on is left out; the others are all tapped, and the jump count
    // must not move.
    for (Block* block : blocks)
        if (block != pimo->CurBlock.Get()) Tap(block->Owner());
    Advance(10);
    EXPECT_EQ(DealtLetters(), letters);
    EXPECT_EQ(Clips("Audio_FX/sfx_jump").size(), jumps);
    for (Block* block : blocks) EXPECT_FLOAT_EQ(block->img_highlight->color.a, 0);
    Quiz::View view = View();
    EXPECT_TRUE(view.ended);
    EXPECT_FALSE(view.takesTaps);
    EXPECT_EQ(view.letterToTap, "");
    // quizCount is the number of questions still to solve, so it has reached 0 here.
    EXPECT_EQ(view.quizCount, 0);
}

TEST_F(QuizKindsTest, TheViewFollowsTheQuestion) {
    StartQuiz<Quiz_WordHard>();
    Quiz::View view = View();
    EXPECT_EQ(view.kind, Quiz::Type::WORDHARD);
    EXPECT_EQ(view.quizCount, 5);
    EXPECT_EQ(view.questionNumber, 0);
    EXPECT_EQ(view.answer, view.quiz);
    EXPECT_EQ(view.letterToTap, view.quiz[0]);
    EXPECT_TRUE(view.takesTaps);
    EXPECT_FALSE(view.ended);
    ASSERT_EQ(view.blocks.size(), blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(view.blocks[i].object, &blocks[i]->Owner());
        EXPECT_EQ(view.blocks[i].letter, blocks[i]->Letter());
    }

    Tap(BlockShowing(view.quiz[0])->Owner());
    EXPECT_FALSE(View().takesTaps);  // jumping
    // The letter to tap moves on at the tap itself, while takesTaps comes back only when the jump
    // is over.
    EXPECT_EQ(View().letterToTap, view.quiz[1]);
    // Solve taps at once, so it must not start while the character is still jumping.
    RunUntil([&] { return View().takesTaps; });
    Solve();
    EXPECT_EQ(View().letterToTap, "");
    EXPECT_FALSE(View().takesTaps);
    EXPECT_EQ(View().quizCount, 4);
    EXPECT_EQ(View().questionNumber, 1);  // counted at the last tap
    RunUntil([&] { return View().takesTaps; });
    EXPECT_NE(View().quiz, view.quiz);
}

TEST_F(QuizKindsTest, TheEasyQuizStartsAtAnyLetterFromBToU) {
    std::set<char> firsts;
    std::set<std::string> forX;
    // From b to u there are 20 possible starts, so 200 runs average ten for each. The run number
    // passed to NewRun differs every time.
    for (int run = 0; run < 200; ++run) {
        NewRun(run);
        StartQuiz<Quiz_WordEasy>();
        char first = View().quiz[0][0];
        firsts.insert(first);
        if (first == 'u') {  // the fourth question asks x
            // Solving u, v and w brings up x. Each round waits until taps are taken again, so that
            // the next question is really open.
            for (int i = 0; i < 3; ++i) {
                Solve();
                RunUntil([&] { return View().takesTaps; });
            }
            forX.insert(Joined(View().quiz));
        }
    }
    EXPECT_EQ(firsts.size(), 20u);
    EXPECT_EQ(*firsts.begin(), 'b');
    EXPECT_EQ(*firsts.rbegin(), 'u');
    EXPECT_EQ(forX, (std::set<std::string>{"xmas", "xray"}));
}

TEST_F(QuizKindsTest, EveryLetterOfANumberWordIsMissingAboutEquallyOften) {
    std::map<std::size_t, int> missing;
    // The word "one" has three positions, so an even spread over 300 runs gives about 100 each,
    // and the test asks for more than 70.
    for (int run = 0; run < 300; ++run) {
        NewRun(1000 + run);
        StartQuiz<Quiz_Number>();
        std::vector<std::size_t> open = OpenPositions(View().answer);
        ASSERT_EQ(open.size(), 1u);
        ++missing[open[0]];
    }
    // A position that was never missing would have no entry in the map, and the loop below would
    // not notice it.
    ASSERT_EQ(missing.size(), 3u);  // "one"
    for (auto& [position, count] : missing) EXPECT_GT(count, 70) << "position " << position;
}

// A template with fewer blanks and blocks than the words need: every step
// that would reach past them is reported, naming the word, and the game
// goes on.
TEST_F(QuizKindsTest, ATemplateTooSmallForTheWordsIsReportedNotFatal) {
    StartQuiz<Quiz_WordHard>({.blanks = 2, .blockXs = {-300, -100, 100}});
    std::string word = Joined(View().quiz);
    EXPECT_TRUE(LogHasError("Question \"" + word + "\" has more positions than the 2 blanks"));
    EXPECT_TRUE(LogHasError("Question \"" + word + "\" has more letters than the 3 blocks"));
    // Taps what can be tapped, up to four letters, and stops when the wanted letter is on none of
    // the three blocks.
    for (int i = 0; i < 4; ++i) {
        Block* block = BlockShowing(View().letterToTap);
        if (!block) break;
        Tap(block->Owner());
        RunUntil([&] { return pimo->animation_end; });
    }
    // Six seconds outlast the 5.5-second pause of this kind, so an end wrongly set off by the taps
    // would show.
    Advance(6);
    EXPECT_FALSE(View().ended);
}
