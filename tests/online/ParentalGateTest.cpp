/*
 * Puts a link button in the scene and checks when its address gets through the gate to the list of
 * opened addresses. A tap on the link makes the gate hold the address and ask for three numbers;
 * the numerals then go in through real taps, or through direct calls where thousands of entries
 * are tried. The gate's state is read from its texts, its alpha and the open-panel stack.
 * Questions are random, so the tests read the wanted numbers from the gate or fix the seed.
 */
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/time/Random.h"
#include "online/OpenUrl.h"
#include "tests/online/OnlineTest.h"

namespace {

// The check in front of every address that leaves the game, with an
// OpenUrl button to ask it; no server needed.
class ParentalGateTest : public OnlineTest {
protected:
    // Set by StartWithLink and owned by the scene, so it is valid for that run alone.
    OpenUrl* link = nullptr;

    // StartRun has to come first, since it makes the canvas that the button is placed on. The
    // frame at the end passes before the first tap, with the address already set.
    void StartWithLink(const std::string& url) {
        StartRun();
        Button& button = MakeButton(*canvas, "Button_Link", Layout::Pinned(Corner::TopLeft, {60, -60}, {160, 160}),
                                    Color::FromHex(0xFF7A59));
        link = &button.Owner().AddComponent<OpenUrl>();
        link->url = url;
        scene->Frame(Clock::DefaultStep);
    }
    // Compares with exactly 1, so a gate that is partly faded counts as not shown. Whether it is
    // asking is a separate question, and the tests check both.
    bool GateShown() const { return gate->Owner().GetComponent<CanvasGroup>()->alpha == 1; }
};

TEST_F(ParentalGateTest, OnlyTheThreeNumbersInOrderOpenTheAddress) {
    StartWithLink("https://example.org/maker");
    Tap("Canvas/Button_Link");
    ASSERT_TRUE(gate->IsAsking());
    EXPECT_TRUE(GateShown());
    EXPECT_EQ(Panel::openPanels(), std::vector<Panel*>{gate}) << "on the open-panel stack";
    EXPECT_TRUE(gate->txt_question->GetText().starts_with("Tap the answers in order: "));
    EXPECT_EQ(gate->txt_entry->GetText(), "○ ○ ○");

    Tap("Canvas/Button_Link");  // presses on what lies below do not get through
    // The two right numerals show as two filled circles. Had the second tap on the link reached
    // the button, it would have asked anew and emptied the entry.
    TapNumeral(gate->Asked()[0]);
    TapNumeral(gate->Asked()[1]);
    EXPECT_EQ(gate->txt_entry->GetText(), "● ● ○");
    EXPECT_TRUE(Opened().empty());
    // The third right numeral opens the address by itself; there is no button to confirm.
    TapNumeral(gate->Asked()[2]);
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://example.org/maker"});
    EXPECT_FALSE(GateShown());
    EXPECT_TRUE(Panel::openPanels().empty());
}

TEST_F(ParentalGateTest, AWrongNumeralClearsTheEntryAndTheThirdClosesTheCheck) {
    StartWithLink("https://example.org/maker");
    Tap("Canvas/Button_Link");
    for (int failed = 1; failed <= ParentalGate::failedEntriesAllowed; ++failed) {
        SCOPED_TRACE("wrong entry " + std::to_string(failed));
        ASSERT_TRUE(gate->IsAsking());
        const std::string question = gate->txt_question->GetText();
        EnterGate(false);
        // The last wrong entry closes the gate, so an open gate and an emptied entry are expected
        // just for the ones before it.
        if (failed < ParentalGate::failedEntriesAllowed) {
            EXPECT_TRUE(GateShown());
            EXPECT_EQ(gate->txt_entry->GetText(), "○ ○ ○");
        }
    }
    EXPECT_FALSE(gate->IsAsking());
    EXPECT_FALSE(GateShown());
    EXPECT_TRUE(Panel::openPanels().empty());
    // The 3 is written out in the text, so this line has to change together with
    // failedEntriesAllowed.
    EXPECT_TRUE(LogHas("Grown-up's check closed after 3 wrong entries"));
    // Opened again, it starts with three entries to spare.
    Tap("Canvas/Button_Link");
    EnterGate(false);
    // Had the earlier failures still counted, the wrong entry above would have closed the gate and
    // these taps would open nothing.
    EnterGate(true);
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://example.org/maker"});
}

TEST_F(ParentalGateTest, TheCrossAndTheBackKeyOpenNothing) {
    StartWithLink("https://example.org/maker");
    struct Case {
        const char* name;
        std::function<void()> answer;
    };
    const Case cases[] = {
        {"cross", [&] { Tap("Canvas/Panel_ParentalGate/Image_Card/Button_Close"); }},
        {"back key", [&] { Panel::CloseLastPanel(); }},  // what the game does with the back key
    };
    // The second case needs the first to have closed the gate, or its tap on the link would not
    // reach the button.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Tap("Canvas/Button_Link");
        ASSERT_TRUE(gate->IsAsking());
        // One right numeral goes in first, so that closing is tried on an entry already begun.
        TapNumeral(gate->Asked()[0]);
        test.answer();
        EXPECT_FALSE(gate->IsAsking());
        EXPECT_FALSE(GateShown());
        EXPECT_TRUE(Panel::openPanels().empty());
    }
    EXPECT_TRUE(Opened().empty());
}

TEST_F(ParentalGateTest, EachNumberIsASumInWordsOfTheLanguageShown) {
    StartWithLink("https://example.org/maker");
    // The text before the sums may be empty, as in Korean, where the request follows them instead.
    struct Case {
        DeviceLanguage language;
        std::string ask, plus;
        std::vector<std::string> words;  // 1 to 9
    };
    const std::vector<Case> cases{
        {LocalizationManager::English,
         "Tap the answers in order: ",
         " plus ",
         {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"}},
        {LocalizationManager::Korean,
         "",
         " 더하기 ",
         {"하나", "둘", "셋", "넷", "다섯", "여섯", "일곱", "여덟", "아홉"}},
        {LocalizationManager::Indonesian,
         "Ketuk jawabannya berurutan: ",
         " tambah ",
         {"satu", "dua", "tiga", "empat", "lima", "enam", "tujuh", "delapan", "sembilan"}},
    };
    for (const Case& language : cases) {
        SCOPED_TRACE(language.ask + language.plus);
        LocalizationManager::Instance().SetCurLanguage(language.language);
        // The sums are drawn at random, so one question would cover few of the words. Asking again
        // replaces the question that is still open.
        for (int round = 0; round < 30; ++round) {
            gate->Ask("https://example.org/maker");
            std::string question = gate->txt_question->GetText();
            ASSERT_TRUE(question.starts_with(language.ask)) << question;
            // Sizes here are in bytes, as starts_with and erase count them, so the multi-byte
            // Korean text is cut at the right place.
            question.erase(0, language.ask.size());
            if (language.language == LocalizationManager::Korean) {
                ASSERT_TRUE(question.ends_with("의 답을 차례로 눌러 주세요")) << question;
                question.erase(question.size() - std::string("의 답을 차례로 눌러 주세요").size());
            }
            // "a plus b, c plus d, e plus f": each sum is its asked number.
            std::vector<std::string> sums;
            // For "one plus two, three plus four, five plus six" the commas are at 12 and 29, so
            // the pieces start at 0, 14 and 31. After the last comma find gives npos, and substr
            // then stops at the end of the text.
            for (size_t at = 0;;) {
                const size_t comma = question.find(", ", at);
                sums.push_back(question.substr(at, comma - at));
                if (comma == std::string::npos) break;
                at = comma + 2;
            }
            // Must stop the test on failure, because the loop below indexes three sums.
            ASSERT_EQ(sums.size(), 3u) << question;
            for (int i = 0; i < 3; ++i) {
                const size_t plus = sums[i].find(language.plus);
                ASSERT_NE(plus, std::string::npos) << sums[i];
                auto value = [&](const std::string& word) {
                    auto found = std::find(language.words.begin(), language.words.end(), word);
                    // An unknown word counts as -100, so it cannot make up a sum by chance: even
                    // with a nine it gives -91.
                    return found == language.words.end() ? -100 : static_cast<int>(found - language.words.begin()) + 1;
                };
                // In "three plus four" the plus text starts at 5 and is 6 long, so the words are
                // at 0 and 11 and give 3 + 4 = 7.
                EXPECT_EQ(value(sums[i].substr(0, plus)) + value(sums[i].substr(plus + language.plus.size())),
                          gate->Asked()[i])
                    << sums[i];
                EXPECT_GE(gate->Asked()[i], ParentalGate::smallestAsked);
            }
        }
    }
}

TEST_F(ParentalGateTest, OneEntryInAllOrderedEntriesPassesAndRandomTappersAlmostNever) {
    StartWithLink("https://example.org/maker");
    // Every ordered entry of three numerals against one question (asked
    // again from the same seed each time): exactly one opens.
    for (std::uint64_t question = 1; question <= 2; ++question) {
        int passed = 0;
        for (int entry = 0; entry < 9 * 9 * 9; ++entry) {
            // The same seed brings back the same question. Without it each entry would meet
            // another question and the number that pass would be down to luck.
            Random::Seed(question);
            gate->Ask("https://example.org/maker");
            const size_t before = Opened().size();
            // Reads the entry as three base-9 digits and adds one to each: 0 is 1, 1, 1, then 100
            // is 2, 3, 2 and 728 is 9, 9, 9. Numerals left over after a wrong one are too few to
            // fill a new entry.
            for (int numeral : {entry / 81 + 1, entry / 9 % 9 + 1, entry % 9 + 1}) gate->OnClick_Numeral(numeral);
            passed += Opened().size() > before ? 1 : 0;
        }
        EXPECT_EQ(passed, 1) << "question " << question;
    }
    // Many random entries, each on a fresh check: the share that opens stays
    // under one in 500 (a random tapper's is one in 729).
    Random::Seed(20261225);
    // The taps have a generator of their own, so they do not use up numbers from the one the
    // questions come from.
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> numeral(1, 9);
    const int entries = 30000;
    int opened = 0;
    for (int entry = 0; entry < entries; ++entry) {
        gate->Ask("https://example.org/maker");
        // The gate stops asking once an entry passes, and the loop ends with it.
        for (int tap = 0; tap < ParentalGate::entryLength && gate->IsAsking(); ++tap) {
            const size_t before = Opened().size();
            gate->OnClick_Numeral(numeral(random));
            if (Opened().size() > before) ++opened;
        }
    }
    // 30000 entries at one in 729 give about 41 openings. The bounds accept 14 to 59, since the
    // exact count can differ between standard libraries.
    EXPECT_LT(opened, entries / 500);
    EXPECT_GT(opened, entries / 729 / 3) << "the right entry must still open";
}

TEST_F(ParentalGateTest, SwitchedOffInTheSettingsTheAddressOpensAtOnce) {
    // No server is started for this address; the settings file alone carries the switch. It is
    // written before StartWithLink, whose StartRun picks the file up.
    WriteSettings("http://127.0.0.1:1", {{"parentalGate", false}});
    StartWithLink("https://example.org/maker");
    manager->Check();  // reads the settings
    Tap("Canvas/Button_Link");
    EXPECT_FALSE(gate->IsAsking());
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://example.org/maker"});
}

TEST_F(ParentalGateTest, WithoutACheckInTheSceneNothingLeavesTheGame) {
    StartWithLink("https://example.org/maker");
    // The frame after this lets the destruction take effect. From then on the gate pointer must
    // not be used, so the test looks at the log and the opened addresses alone.
    Destroy(gate->Owner());
    scene->Frame(Clock::DefaultStep);
    link->OnClick();
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(LogHas("No grown-up's check in the scene"));
}

TEST_F(ParentalGateTest, ALinkWithoutAButtonWaitsToBeCalled) {
    StartRun();
    // A plain rectangle has no Button to pass a click on, so the tap asks nothing and the direct
    // call below does.
    GameObject& plain = MakeRect(*canvas, "Link_Plain", Layout::Pinned(Corner::TopLeft, {60, -60}, {160, 160}));
    OpenUrl& link = plain.AddComponent<OpenUrl>();
    link.url = "https://example.org/maker";
    scene->Frame(Clock::DefaultStep);
    Tap(plain);
    EXPECT_FALSE(gate->IsAsking());
    link.OnClick();
    EXPECT_EQ(gate->PendingURL(), "https://example.org/maker");
}

}  // namespace
