/*
 * Checks the answer row by driving Blank_Manager straight, with no quiz or taps in between. A test
 * builds the mission, calls Init with the whole word and with its answers, where an empty string
 * marks a letter that is given, and then calls OpenBlank as often as letters should arrive. What
 * came of it is read from the text colours, boxes and scales of the blanks, from the sounds in the
 * mixer's log and from the error log. Timed results need frames to pass through Advance, since
 * nothing moves on between calls by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/quiz/QuizFixture.h"

namespace {
using Letters = std::vector<std::string>;

class BlanksTest : public QuizTest {
protected:
    // The blanks exist only once Build has run, so SetFields comes second. No quiz component is
    // there to make this call, so the tests do it themselves.
    void Make(MissionShape shape = {}) {
        Build(shape);
        blankManager->SetFields();
    }

    float LetterAlpha(int i) { return blanks[i]->T_ans()->color.a; }
    bool BoxShown(int i) { return blanks[i]->ImgBlank()->IsEnabled(); }
    bool Active(int i) { return blanks[i]->Owner().ActiveSelf(); }
    float LetterScale(int i) { return blanks[i]->T_ans()->Transform().localScale.x; }

    // Opens every open blank, as the flying letter would.
    void OpenAll(int open) {
        // Does not check the count: asking for more than are open runs into the manager's "no
        // blank waits" error.
        for (int i = 0; i < open; ++i) blankManager->OpenBlank();
    }
};

// One position as the board shows it after the layout.
struct Slot {
    bool active;
    bool box;
    std::string text;
    // 0 is an open letter kept invisible, 0.3 an open one shown faintly, 1 a given or opened one.
    float alpha;
};

struct LayoutCase {
    const char* name;
    QuizType type;
    // Both lists have one entry per position; an empty answer marks a letter shown from the start.
    Letters quiz, answers;
    std::vector<Slot> slots;  // blanks beyond these are inactive
    int current;              // the blank the next letter fills
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class BlankLayout : public BlanksTest, public ::testing::WithParamInterface<LayoutCase> {};
}  // namespace

TEST_P(BlankLayout, ShowsGivenLettersAndHidesOpenOnes) {
    const LayoutCase& c = GetParam();
    Make();
    blankManager->Init(c.quiz, c.answers, c.type);
    // Six is the default number of blanks in MissionShape; a word of three leaves blanks 3 to 5,
    // which must be inactive.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("blank " + std::to_string(i));
        if (i >= static_cast<int>(c.slots.size())) {
            EXPECT_FALSE(Active(i));
            continue;
        }
        const Slot& slot = c.slots[i];
        EXPECT_EQ(Active(i), slot.active);
        EXPECT_EQ(BoxShown(i), slot.box);
        EXPECT_EQ(blanks[i]->T_ans()->GetText(), slot.text);
        EXPECT_FLOAT_EQ(LetterAlpha(i), slot.alpha);
    }
    EXPECT_EQ(blankManager->curBlank.Get(), blanks[c.current]);
}

// The number word has two letters "e": its answers open index 3 and leave index 4 given, so the
// case would catch a search by letter instead of by position.
INSTANTIATE_TEST_SUITE_P(
    Questions, BlankLayout,
    ::testing::Values(LayoutCase{"EasyWordOpensOnlyTheInitial",
                                 QuizType::WORDEASY,
                                 {"c", "a", "t"},
                                 {"c", "", ""},
                                 {{true, true, "c", 0}, {true, false, "a", 1}, {true, false, "t", 1}},
                                 0},
                      LayoutCase{"HardWordShowsOpenLettersFaintly",
                                 QuizType::WORDHARD,
                                 {"d", "o", "g"},
                                 {"d", "o", "g"},
                                 {{true, true, "d", 0.3f}, {true, true, "o", 0.3f}, {true, true, "g", 0.3f}},
                                 0},
                      LayoutCase{"NumberWordHidesItsMissingLetter",
                                 QuizType::NUMBER,
                                 {"t", "h", "r", "e", "e"},
                                 {"", "", "", "e", ""},
                                 {{true, false, "t", 1},
                                  {true, false, "h", 1},
                                  {true, false, "r", 1},
                                  {true, true, "e", 0},
                                  {true, false, "e", 1}},
                                 3}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(BlanksTest, AnOpenBlankWithALetterPictureHidesThePictureAndLeavesTheText) {
    Make({.letterPicture = true});
    Color textBefore = blanks[0]->T_ans()->color;

    blankManager->Init({"g"}, {"G"}, QuizType::MATCH);
    EXPECT_FLOAT_EQ(answerPicture->color.a, 0);
    EXPECT_EQ(blanks[0]->T_ans()->color, textBefore);
    blankManager->OpenBlank();
    EXPECT_FLOAT_EQ(answerPicture->color.a, 1);
    EXPECT_EQ(blanks[0]->T_ans()->color, textBefore);
}

// The first note is 7 minus the number of open positions: three open start at 4 and play 4, 5, 6,
// one open plays 6 alone.
TEST_F(BlanksTest, OpeningSoundsRiseToTheHighestOnTheLastBlank) {
    Make();
    struct Case {
        Letters quiz, answers;
        std::vector<std::string> notes;
    };
    for (const Case& c :
         {Case{{"b", "a", "n", "a", "n", "a"}, {"b", "a", "n", "a", "n", "a"}, {"1", "2", "3", "4", "5", "6"}},
          Case{{"d", "o", "g"}, {"d", "o", "g"}, {"4", "5", "6"}}, Case{{"c", "a", "t"}, {"c", "", ""}, {"6"}}}) {
        // Clips reads the whole log, so notes of the case before would be counted again.
        AudioMixer::Instance().log.Clear();
        // "cat" has one open position though its kind is WORDHARD here, so it is the open
        // positions that are counted, neither the letters nor the kind.
        blankManager->Init(c.quiz, c.answers, QuizType::WORDHARD);
        OpenAll(static_cast<int>(c.notes.size()));
        std::vector<std::string> expected;
        for (const std::string& n : c.notes) expected.push_back("Audio_FX/sfx_blankOpen" + n);
        EXPECT_EQ(Clips("Audio_FX/sfx_blankOpen"), expected);
    }
}

TEST_F(BlanksTest, OpenBlanksFillInPositionOrder) {
    Make();
    blankManager->Init({"d", "o", "g"}, {"d", "o", "g"}, QuizType::WORDHARD);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(blankManager->curBlank.Get(), blanks[i]);
        EXPECT_FLOAT_EQ(LetterAlpha(i), 0.3f);
        blankManager->OpenBlank();
        EXPECT_FLOAT_EQ(LetterAlpha(i), 1);
    }
}

TEST_F(BlanksTest, AFinishedWordIsUnboxedPulsesShinesAndIsSpokenTwice) {
    Make();
    blankManager->Init({"c", "a", "t"}, {"c", "a", "t"}, QuizType::WORDHARD);
    OpenAll(2);
    // Drops the sounds of the first two blanks, which leaves the last blank's own as heard[0].
    AudioMixer::Instance().log.Clear();
    double opened = Now();
    blankManager->OpenBlank();

    for (int i = 0; i < 3; ++i) EXPECT_FALSE(BoxShown(i));
    Advance(0.25);
    EXPECT_GT(LetterScale(0), 1.0f);        // pulsing
    EXPECT_FLOAT_EQ(LetterScale(3), 1.0f);  // not in use: untouched
    // Brings the time to 5.25 s after the opening, well past the last clip expected at 3.25 s, so
    // a third reading of the word would show in the count.
    Advance(5);

    auto heard = Heard();
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].second, "Audio_FX/sfx_blankOpen6");
    EXPECT_AT(heard[0].first, opened);
    EXPECT_EQ(heard[1].second, "Audio_FX/sfx_getAnswer");
    EXPECT_AT(heard[1].first, opened + 0.75);
    EXPECT_EQ(heard[2].second, "TTS/cat");
    EXPECT_AT(heard[2].first, opened + 1.75);
    EXPECT_EQ(heard[3].second, "TTS/cat");
    EXPECT_AT(heard[3].first, opened + 3.25);
}

TEST_F(BlanksTest, AMatchLetterIsSpokenTwiceWithoutTheWordCelebration) {
    Make();
    blankManager->Init({"A"}, {"a"}, QuizType::MATCH);
    AudioMixer::Instance().log.Clear();
    double opened = Now();
    blankManager->OpenBlank();
    EXPECT_TRUE(BoxShown(0));
    Advance(4);

    auto heard = Heard();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].second, "Audio_FX/sfx_blankOpen6");
    EXPECT_EQ(heard[1].second, "TTS/A");
    // The same 1.5 s lies between the two readings as for a word (1.75 and 3.25), but the first
    // comes 0.75 s sooner, with no sfx_getAnswer before it.
    EXPECT_AT(heard[1].first, opened + 1.0);
    EXPECT_EQ(heard[2].second, "TTS/A");
    EXPECT_AT(heard[2].first, opened + 2.5);
    EXPECT_FLOAT_EQ(LetterScale(0), 1.0f);
}

TEST_F(BlanksTest, TheNextQuestionStopsThePulseAndRestoresTheLetters) {
    Make();
    blankManager->Init({"c", "a", "t"}, {"c", "", ""}, QuizType::WORDEASY);
    blankManager->OpenBlank();
    Advance(0.3);
    // Without a pulse under way the checks below would pass for nothing, so the test stops here if
    // there is none.
    ASSERT_GT(LetterScale(1), 1.0f);

    blankManager->Init({"d", "o", "g"}, {"d", "", ""});
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(LetterScale(i), 1.0f);
    // A pulse that was merely set back to 1 would have grown again within this second.
    Advance(1);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(LetterScale(i), 1.0f);
    EXPECT_TRUE(BoxShown(0));
    EXPECT_FLOAT_EQ(LetterAlpha(0), 0);  // still the easy kind: invisible, not faint
}

TEST_F(BlanksTest, AWordWithoutAClipIsNamedInTheLogForEachAttempt) {
    Make();
    blankManager->Init({"z", "q", "x"}, {"z", "", ""}, QuizType::WORDEASY);
    blankManager->OpenBlank();
    // Both readings are due by then, 1.75 s and 3.25 s after the blank opened.
    Advance(4);
    int named = 0;
    for (const Log::Line& line : Log::Lines()) named += line.text == "TTS/zqx";
    EXPECT_EQ(named, 2);
    EXPECT_TRUE(Clips("TTS/").empty());
}

// Content that breaks the board's limits is reported, naming the question,
// and the board goes as far as it can instead of failing.
TEST_F(BlanksTest, MorePositionsThanBlanksLeavesTheRestOut) {
    Make({.blanks = 4});
    Letters word{"b", "a", "n", "a", "n", "a"};
    blankManager->Init(word, word, QuizType::WORDHARD);
    EXPECT_TRUE(LogHasError("Question \"banana\" has more positions than the 4 blanks"));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Active(i));
    OpenAll(4);
    EXPECT_EQ(Clips("Audio_FX/sfx_blankOpen").size(), 4u);
}

TEST_F(BlanksTest, MoreOpenPositionsThanOpeningSoundsOpensTheFirstSilently) {
    Make({.blanks = 7});
    Letters seven{"a", "b", "c", "d", "e", "f", "g"};
    blankManager->Init(seven, seven, QuizType::WORDHARD);
    OpenAll(7);
    EXPECT_TRUE(LogHasError("Question \"abcdefg\" has more open positions than the 6 opening sounds"));
    // Seven openings give six sounds; the blank left without one must still show its letter.
    EXPECT_EQ(Clips("Audio_FX/sfx_blankOpen").size(), 6u);
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(LetterAlpha(i), 1);
}

TEST_F(BlanksTest, AQuestionWithoutAnOpenPositionIsReported) {
    Make();
    blankManager->Init({"c", "a", "t"}, {"", "", ""}, QuizType::WORDEASY);
    EXPECT_TRUE(LogHasError("\"cat\" has no open position"));
    blankManager->OpenBlank();  // a stray arrival changes nothing
    EXPECT_TRUE(LogHasError("no blank waits"));
}
