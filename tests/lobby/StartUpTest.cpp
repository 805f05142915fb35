/*
 * Drives a launched game from the video splash through the intro to the live lobby, and from there
 * into a mission. Each test begins with Launch(), and those that need the live lobby go on with
 * ToLobby(). Taps and waits go through play, while results are read back from State(), the scene's
 * components, the log lines and the audio log. The audio log hangs on the AudioMixer singleton and
 * gathers entries as the game runs, so its checks depend on what has been played since it was last
 * cleared.
 */
#include <gtest/gtest.h>

#include "engine/figure/FigureView.h"
#include "engine/render/PictureAsset.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/Image.h"
#include "tests/lobby/LobbyFixture.h"

namespace {
constexpr double Frame = Clock::DefaultStep;

// Matches any kind of entry, one-shot or music, so a false answer means the clip was not played in
// any way since the log began.
bool Played(const std::string& clip) {
    for (const auto& entry : AudioMixer::Instance().log.Entries())
        if (entry.clip == clip) return true;
    return false;
}
}  // namespace

TEST_F(LobbyTest, TheSplashEndsInTheIntroAndTheIntroInTheLiveLobby) {
    Launch();
    play->Wait(0.5);
    EXPECT_EQ(play->Tap("Button_Mission0")["hit"], "Canvas/Splash/RawImage_Video") << "the splash covers the lobby";
    EXPECT_TRUE(AudioMixer::Instance().log.Entries().empty()) << "no music and no sound during the video";
    // An empty log here is what lets the first line to appear below mark the end of the video.
    EXPECT_TRUE(Log::Lines().empty());

    // The video's end, in one frame: the online services, the splash gone, the intro and its sound, the music.
    ASSERT_TRUE(FramesUntil([&] { return !Log::Lines().empty(); }, 10));
    // The intro's sound and the music are compared with this time exactly, so both must start in
    // the very frame that wrote the log line.
    const double end = Now();
    EXPECT_NE(Log::Lines().front().text.find("online services"), std::string::npos)
        << "the online services start first: " << Log::Lines().front().text;
    EXPECT_EQ(GameScene().Find("Splash", true), nullptr) << "destroyed at the end of that frame";
    auto intro = Sounds(AudioLog::Event::OneShot);
    ASSERT_EQ(intro.size(), 1u);
    EXPECT_EQ(intro[0].clip, "Audio_FX/Pimo_gameIntro");
    EXPECT_DOUBLE_EQ(intro[0].time, end);
    EXPECT_FLOAT_EQ(intro[0].volume, 1);
    auto music = Sounds(AudioLog::Event::Play);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].clip, "Audio_FX/BGM/bgm_lobby");
    EXPECT_DOUBLE_EQ(music[0].time, end);
    EXPECT_FLOAT_EQ(music[0].volume, 0.5f);

    // During the intro the lobby is there but its controls do not answer.
    play->Wait(1);
    // The hit only names what lies under the tap, and the button is found even while its group is
    // at alpha 0. That the tap was refused shows in the missing voice and the unchanged lobby
    // below.
    EXPECT_EQ(play->Tap("Button_Mission0")["hit"], "Canvas/Lobby/Group_Missions/Button_Mission0");
    play->Tap("Button_Setting");
    play->Wait(0.6);
    EXPECT_FALSE(Played("Audio_FX/Voices/English/Missions/Mission_000"));
    EXPECT_EQ(State("Lobby")["alpha"], 1.0) << "no mission started";
    EXPECT_EQ(State("Panel_Popup_Setting")["alpha"], 0.0) << "no settings";
    for (const char* control : {"Group_Missions", "MoreApps"}) EXPECT_EQ(State(control)["alpha"], 0.0) << control;

    // The lobby comes alive when the intro's opening ends, and fades in over 0.75 s.
    const float opening = Resources::Load<SkeletonData>("Figures/Intro")->FindAnimation("animation")->duration;
    ASSERT_TRUE(FramesUntil([&] { return State("Group_Missions")["interactable"] == true; }, 10));
    const double alive = Now();
    EXPECT_EQ(State("Group_Missions")["alpha"], 0.0) << "interactable first, then faded in";
    // Both times are seen only at whole frames, so the difference may be off by about a frame at
    // each end.
    EXPECT_NEAR(alive - end, opening, 2 * Frame);
    Image* gear = GameScene().Find("Button_Setting")->GetComponent<Image>();
    // This is half of the 0.75 s fade; the controls must be past half their alpha by now but not
    // yet fully shown.
    play->Wait(0.375);
    for (const char* control : {"Group_Missions", "MoreApps"}) {
        double alpha = State(control)["alpha"];
        EXPECT_GT(alpha, 0.5) << control << " half way";
        EXPECT_LT(alpha, 0.95) << control << " half way";
    }
    EXPECT_GT(gear->color.a, 0.5f);
    EXPECT_LT(gear->color.a, 0.95f);
    play->Wait(0.375);
    for (const char* control : {"Group_Missions", "MoreApps"}) EXPECT_EQ(State(control)["alpha"], 1.0) << control;
    EXPECT_FLOAT_EQ(gear->color.a, 1);
    EXPECT_EQ(State("Button_Setting")["interactable"], true);
    EXPECT_EQ(State("MoreApps")["interactable"], true);

    // The friends loop on.
    FigureView* friends = GameScene().Find("Figure_Intro")->GetComponent<FigureView>();
    ASSERT_NE(friends->GetAnimationState().GetCurrent(1), nullptr);
    EXPECT_EQ(friends->GetAnimationState().GetCurrent(1)->animation->name, "loop");
    EXPECT_FALSE(friends->freeze);
}

TEST_F(LobbyTest, TheIntroFiguresStayStillUntilTheSplashEnds) {
    Launch();
    FigureView* friends = GameScene().Find("Figure_Intro")->GetComponent<FigureView>();
    play->Wait(1);
    EXPECT_TRUE(friends->freeze);
    EXPECT_EQ(friends->GetAnimationState().GetCurrent(1), nullptr);
}

TEST_F(LobbyTest, TheLobbyShowsBackgroundOneWithItsCloudsAndAMissionShowsItsOwn) {
    Launch();
    ToLobby();
    // Collects every active cloud group, so comparing with a one-element list fails both when the
    // right group is missing and when a second one is left on.
    auto shownClouds = [&] {
        std::vector<int> shown;
        for (int i = 0; i < 5; ++i)
            if (State("Canvas/Image_Background/Clouds_" + std::to_string(i))["active"] == true) shown.push_back(i);
        return shown;
    };
    EXPECT_EQ(shownClouds(), std::vector<int>{1});
    Image* background = GameScene().Find("Image_Background")->GetComponent<Image>();
    EXPECT_EQ(background->sprite, Resources::Load<PictureAsset>("Backgrounds/Background_1")->sprite);

    play->Tap("Button_Mission3");
    play->Wait(0.5);  // the white screen's half-way point
    EXPECT_EQ(shownClouds(), std::vector<int>{3});
    EXPECT_EQ(background->sprite, Resources::Load<PictureAsset>("Backgrounds/Background_3")->sprite);
}

// Its name is said in the mission's voice: Korean for Korean, English otherwise.
TEST_F(LobbyTest, AMissionButtonSaysItsMissionInTheLanguageOfTheVoices) {
    const std::pair<int, const char*> cases[] = {{23, "Korean"}, {10, "English"}, {20, "English"}};
    for (auto [language, folder] : cases) {
        Launch(language);
        ToLobby();
        // Drops the start-up sounds, so that said[0] is the first one-shot after the tap.
        AudioMixer::Instance().log.Clear();
        play->Tap("Button_Mission2");
        auto said = Sounds(AudioLog::Event::OneShot);
        ASSERT_FALSE(said.empty()) << language;
        EXPECT_EQ(said[0].clip, std::string("Audio_FX/Voices/") + folder + "/Missions/Mission_002") << language;
        EXPECT_EQ(State("Lobby")["alpha"], 0.0) << "the lobby goes at once";
        // The framework sets the fixture up once for the whole test, so each language rebuilds it
        // by hand; the last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
    }
}
