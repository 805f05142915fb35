/*
 * Checks that a tap on a picture of the board says the question once more and disturbs nothing.
 * Unlike the tests of the managers, these start a real quiz of one kind through StartQuiz and read
 * its state from CurrentView. For the word and match kinds the expected clip is put together from
 * the view, so it follows whichever question the quiz asks. What was said is told apart from the
 * effects by the clip's folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/SettingInfo.h"
#include "quiz/Quiz_Match.h"
#include "quiz/Quiz_Number.h"
#include "quiz/Quiz_WordEasy.h"
#include "quiz/Quiz_WordHard.h"
#include "tests/quiz/QuizFixture.h"

namespace {
std::string Joined(const std::vector<std::string>& letters) {
    std::string word;
    for (const std::string& letter : letters) word += letter;
    return word;
}

// The clips a tap on the board may say: the word, or a letter in a voice.
const std::string words = "TTS/";
const std::string letters = "Audio_FX/Voices/English/AlphabetTTS/";

class HearAgainTest : public QuizTest {
protected:
    Quiz::View View() { return quizComponent->CurrentView(); }

    // What the taps on `picture` made heard, as clips.
    std::vector<std::string> SaidAfter(Image* picture, int taps = 1) {
        // Nothing clears the log, so what it already holds is counted first and skipped at the
        // end; the two folders do not overlap, so the sum is the number of matching entries.
        std::size_t before = Heard(words).size() + Heard(letters).size();
        for (int i = 0; i < taps; ++i) Tap(picture->Owner());
        std::vector<std::string> said;
        auto all = Heard();
        // One walk over the whole log keeps words and letters in the order they were heard, which
        // skipping a count from the front relies on.
        for (const auto& [time, clip] : all)
            if (clip.rfind(words, 0) == 0 || clip.rfind(letters, 0) == 0) said.push_back(clip);
        return std::vector<std::string>(said.begin() + static_cast<long>(before), said.end());
    }
};

struct KindCase {
    const char* name;
    Quiz::Type type;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class EveryBoard : public HearAgainTest, public ::testing::WithParamInterface<KindCase> {};
}  // namespace

TEST_P(EveryBoard, ATapOnThePictureSaysTheQuestionAgain) {
    Image* picture = nullptr;
    std::string expected;
    switch (GetParam().type) {
        case Quiz::Type::MATCH:
            StartQuiz<Quiz_Match>({.letterPicture = true});
            picture = letterPicture;
            expected = letters + "PIMO/PIMO_" + View().quiz[0];  // the given letter, in the character's voice
            break;
        case Quiz::Type::WORDHARD:
            StartQuiz<Quiz_WordHard>();
            picture = boardPicture;
            expected = words + Joined(View().quiz);
            break;
        case Quiz::Type::NUMBER:
            StartQuiz<Quiz_Number>();
            picture = numberPicture;
            // The view is not asked here: the quiz is expected to open with the number one.
            expected = words + "one";
            break;
        case Quiz::Type::WORDEASY:
            StartQuiz<Quiz_WordEasy>();
            picture = boardPicture;
            expected = words + Joined(View().quiz);
            break;
    }
    EXPECT_EQ(SaidAfter(picture), std::vector<std::string>{expected});
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryBoard,
                         ::testing::Values(KindCase{"Match", Quiz::Type::MATCH},
                                           KindCase{"WordHard", Quiz::Type::WORDHARD},
                                           KindCase{"Number", Quiz::Type::NUMBER},
                                           KindCase{"WordEasy", Quiz::Type::WORDEASY}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(HearAgainTest, OneClipAtATime) {
    StartQuiz<Quiz_WordHard>();
    std::string word = words + Joined(View().quiz);
    float length = Resources::Load<AudioClip>(word)->length;
    // Three taps take 6 frames, 0.1 s; a clip shorter than that would end between them and could
    // rightly be said again.
    ASSERT_GT(length, 0.2f);
    EXPECT_EQ(SaidAfter(boardPicture, 3), std::vector<std::string>{word});
    // The clip began with the first of the three taps, so waiting its full length from here goes
    // past its end.
    Advance(length);
    EXPECT_EQ(SaidAfter(boardPicture), std::vector<std::string>{word});
}

TEST_F(HearAgainTest, NeverWhileTheCharacterJumpsOrReactsNorBetweenQuestions) {
    StartQuiz<Quiz_WordEasy>();  // one letter a question
    std::string word = words + Joined(View().quiz);
    Tap(BlockShowing(View().letterToTap)->Owner());
    for (double wait : {0.1, 0.6, 1.2}) {  // jumping, then reacting
        Advance(wait);
        EXPECT_TRUE(SaidAfter(boardPicture).empty());
    }
    RunUntil([&] { return pimo->animation_end; });
    // The word is being celebrated until the next question.
    EXPECT_EQ(SaidAfter(boardPicture), std::vector<std::string>{});
    RunUntil([&] { return View().takesTaps; });
    // The view is read again here, because `word` belongs to the question before.
    EXPECT_EQ(SaidAfter(boardPicture), std::vector<std::string>{words + Joined(View().quiz)});
}

TEST_F(HearAgainTest, TheTapChangesNothingElse) {
    StartQuiz<Quiz_WordHard>();
    Quiz::View before = View();
    Block* hinted = BlockShowing(before.letterToTap);
    Advance(3);
    Tap(boardPicture->Owner());
    Quiz::View after = View();
    EXPECT_EQ(after.quizCount, before.quizCount);
    EXPECT_EQ(after.letterToTap, before.letterToTap);
    EXPECT_TRUE(after.takesTaps);
    for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(after.blocks[i].letter, before.blocks[i].letter);
    EXPECT_TRUE(Heard("Audio_FX/sfx_jump").empty());
    // The hint keeps its time: 5 s after the letter became current, not after the tap.
    double glowing = RunUntil([&] { return hinted->img_highlight->color.a > 0; });
    // A timer restarted by the tap would bring the glow at about 8 s.
    EXPECT_NEAR(glowing, 5, 2 * Step);
}

TEST_F(HearAgainTest, SaysNothingWithSoundEffectsOff) {
    SettingInfo::Instance().Save_AudioFXState(false);
    StartQuiz<Quiz_Number>();
    EXPECT_TRUE(SaidAfter(numberPicture).empty());
    // No filter here: with effects off the start of the quiz must be silent too, not just the
    // taps.
    EXPECT_TRUE(AudioMixer::Instance().log.Entries().empty());
}
