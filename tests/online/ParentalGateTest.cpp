#include <set>
#include <string>
#include <vector>

#include "online/OpenUrl.h"
#include "tests/online/OnlineTest.h"

namespace {

// The check in front of every address that leaves the game, with an
// OpenUrl button to ask it; no server needed.
class ParentalGateTest : public OnlineTest {
protected:
    OpenUrl* link = nullptr;

    void StartWithLink(const std::string& url) {
        StartRun();
        Button& button = MakeButton(*canvas, "Button_Link", Layout::Pinned(Corner::TopLeft, {60, -60}, {160, 160}),
                                    Color::FromHex(0xFF7A59));
        link = &button.Owner().AddComponent<OpenUrl>();
        link->url = url;
        scene->Frame(Clock::DefaultStep);
    }
    bool GateShown() const { return gate->Owner().GetComponent<CanvasGroup>()->alpha == 1; }
};

TEST_F(ParentalGateTest, OnlyTheNumberAskedForOpensTheAddress) {
    StartWithLink("https://example.org/maker");
    Tap("Canvas/Button_Link");
    ASSERT_TRUE(gate->IsAsking());
    EXPECT_TRUE(GateShown());
    EXPECT_EQ(Panel::openPanels(), std::vector<Panel*>{gate}) << "on the open-panel stack";
    EXPECT_TRUE(gate->txt_question->GetText().starts_with("Tap the number "));
    EXPECT_TRUE(Opened().empty());

    Tap("Canvas/Button_Link");  // presses on what lies below do not get through
    Tap(GateChoice(true));
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://example.org/maker"});
    EXPECT_FALSE(GateShown());
    EXPECT_TRUE(Panel::openPanels().empty());
}

TEST_F(ParentalGateTest, AWrongNumberTheCrossAndTheBackKeyOpenNothing) {
    StartWithLink("https://example.org/maker");
    struct Case {
        const char* name;
        std::function<void()> answer;
    };
    const Case cases[] = {
        {"wrong number", [&] { Tap(GateChoice(false)); }},
        {"cross", [&] { Tap("Canvas/Panel_ParentalGate/Image_Card/Button_Close"); }},
        {"back key", [&] { Panel::CloseLastPanel(); }},  // what the game does with the back key
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Tap("Canvas/Button_Link");
        ASSERT_TRUE(gate->IsAsking());
        test.answer();
        EXPECT_FALSE(gate->IsAsking());
        EXPECT_FALSE(GateShown());
        EXPECT_TRUE(Panel::openPanels().empty());
    }
    EXPECT_TRUE(Opened().empty());
}

TEST_F(ParentalGateTest, EachQuestionNamesOneOfItsThreeDifferentNumeralsInTheLanguageShown) {
    StartWithLink("https://example.org/maker");
    for (int round = 0; round < 20; ++round) {
        gate->Ask("https://example.org/maker");
        std::set<std::string> numerals;
        int named = 0;
        for (auto& label : gate->txt_choices) {
            numerals.insert(label->GetText());
            named +=
                gate->txt_question->GetText() == "Tap the number " + NumberWord(std::stoi(label->GetText())) ? 1 : 0;
        }
        EXPECT_EQ(numerals.size(), 3u);
        EXPECT_EQ(named, 1);
    }
    LocalizationManager::Instance().SetCurLanguage(LocalizationManager::Korean);
    gate->Ask("https://example.org/maker");
    EXPECT_TRUE(gate->txt_question->GetText().starts_with("이 숫자를 눌러 주세요: "));
}

TEST_F(ParentalGateTest, SwitchedOffInTheSettingsTheAddressOpensAtOnce) {
    WriteSettings("http://127.0.0.1:1", {{"parentalGate", false}});
    StartWithLink("https://example.org/maker");
    manager->Check();  // reads the settings
    Tap("Canvas/Button_Link");
    EXPECT_FALSE(gate->IsAsking());
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://example.org/maker"});
}

TEST_F(ParentalGateTest, WithoutACheckInTheSceneNothingLeavesTheGame) {
    StartWithLink("https://example.org/maker");
    Destroy(gate->Owner());
    scene->Frame(Clock::DefaultStep);
    link->OnClick();
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(LogHas("No grown-up's check in the scene"));
}

TEST_F(ParentalGateTest, ALinkWithoutAButtonWaitsToBeCalled) {
    StartRun();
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
