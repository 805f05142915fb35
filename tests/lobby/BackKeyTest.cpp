/*
 * Plays the game headless and presses the back key on the splash, in the lobby and over the open
 * settings, reading the message box after each press. Presses with nothing open queue questions
 * that are answered one at a time, and just a yes requests the quit. An open panel takes the press
 * instead, so closing it must leave no question behind.
 */
#include <gtest/gtest.h>

#include "dialogs/Panel.h"
#include "tests/lobby/LobbyFixture.h"

namespace {
constexpr const char* QuitQuestion = "Do you want to quit the game?";
}

TEST_F(LobbyTest, BackOnTheSplashAsksToQuitAndEachPressQueuesAnotherQuestion) {
    Launch();
    play->Run("back");
    EXPECT_EQ(Question(), QuitQuestion) << "from the first frame, over the video";
    play->Run("back");
    EXPECT_EQ(Question(), QuitQuestion);

    // Two presses left two questions with the same text, so the first no must uncover the second,
    // and it takes another no to hide the box.
    play->Tap("Button_No");
    EXPECT_EQ(Question(), QuitQuestion) << "the second question follows the first";
    play->Tap("Button_No");
    EXPECT_EQ(Question(), "");
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_NE(GameScene().Find("Splash"), nullptr) << "a no changes nothing";

    play->Run("back");
    play->Tap("Button_Yes");
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(LobbyTest, BackInTheLobbyAsksToQuitInTheLanguageShown) {
    const std::pair<int, const char*> cases[] = {
        {10, QuitQuestion}, {23, "게임을 끝낼까요?"}, {20, "Mau berhenti bermain?"}};
    for (auto [language, text] : cases) {
        Launch(language);
        ToLobby();
        play->Run("back");
        EXPECT_EQ(Question(), text) << language;
        play->Tap("Button_No");
        EXPECT_EQ(Question(), "");
        EXPECT_EQ(State("Lobby")["alpha"], 1.0);
        EXPECT_EQ(State("Group_Missions")["interactable"], true) << "the lobby as it was";
        EXPECT_FALSE(Application::QuitRequested());
        // The language is given at launch, so each case needs a new engine and data folder. The
        // last SetUp leaves a folder for the fixture's own TearDown to remove.
        TearDown();
        SetUp();
    }
}

TEST_F(LobbyTest, BackWithTheSettingsOpenClosesOnlyTheSettings) {
    Launch();
    ToLobby();
    play->Tap("Button_Setting");
    EXPECT_EQ(State("Panel_Popup_Setting")["alpha"], 1.0);
    ASSERT_EQ(Panel::openPanels().size(), 1u);

    play->Run("back");
    EXPECT_EQ(State("Panel_Popup_Setting")["alpha"], 0.0);
    EXPECT_TRUE(Panel::openPanels().empty());
    EXPECT_EQ(Question(), "") << "no question with the popup";

    play->Run("back");
    EXPECT_EQ(Question(), QuitQuestion) << "then the lobby's rule again";
}
