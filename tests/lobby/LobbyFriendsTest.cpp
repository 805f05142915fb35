/*
 * Taps the lobby's figures and compares three things: the animation on the skeleton's hop track,
 * the one-shot sounds in the mixer's log, and the state of the lobby around them. The sound checks
 * count entries since the log was last cleared, so a test clears it after reaching the lobby and
 * before its first tap. A second tap during a movement must add no sound, and a tap after it must
 * work again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/figure/SkeletalFigure.h"
#include "engine/skeleton/TrackEntry.h"
#include "flow/MissionLauncher.h"
#include "flow/SkAnimation.h"
#include "tests/lobby/LobbyFixture.h"

// The large friends, the bird and the balloon answer a tap, and nothing else
// in the lobby changes: no mission starts, nothing is asked, the lobby stays.
namespace {
class LobbyFriendsTest : public LobbyTest {
protected:
    SkeletalFigure& Friends() {
        return *GameScene().FindObjectOfType<SkAnimation>()->Owner().GetComponentInChildren<SkeletalFigure>();
    }
    // Name of the hop in progress on track 2, or "" when there is none. An entry can still be
    // current after its animation has run out, so its time is compared with the duration as well.
    std::string HopPlaying() {
        const TrackEntry* hop = Friends().GetAnimationState().GetCurrent(2);
        return hop && hop->animation && hop->trackTime < hop->animation->duration ? hop->animation->name : "";
    }
    std::vector<std::string> Said() {
        std::vector<std::string> clips;
        for (const auto& entry : Sounds(AudioLog::Event::OneShot)) clips.push_back(entry.clip);
        return clips;
    }
    // Needs the mixer's log cleared once the lobby is reached; otherwise music started on the way
    // there would count as a Play.
    void ExpectTheLobbyAsItWas() {
        EXPECT_EQ(State("Lobby")["alpha"], 1.0);
        EXPECT_EQ(Question(), "");
        EXPECT_FALSE(GameScene().FindObjectOfType<MissionLauncher>()->IsOn()) << "no mission starts";
        EXPECT_EQ(Sounds(AudioLog::Event::Play).size(), 0u) << "the lobby music plays on untouched";
    }
};

struct FriendCase {
    int language;
    const char* name;
    const char* voice;
};
}  // namespace

TEST_F(LobbyFriendsTest, ATappedFriendHopsAndSaysItsNameOnceInItsOwnVoice) {
    // The position in this table matters: entry 2, KOBI, must play hop_2. Language 23 expects the
    // Korean voices, while both 10 and 20 expect the English ones.
    const FriendCase cases[] = {{23, "PIMO", "Audio_FX/Voices/Korean/Names/PIMO"},
                                {10, "NUVA", "Audio_FX/Voices/English/Names/NUVA"},
                                {20, "KOBI", "Audio_FX/Voices/English/Names/KOBI"},
                                {23, "DALU", "Audio_FX/Voices/Korean/Names/DALU"}};
    for (int number = 0; number < 4; ++number) {
        const FriendCase& c = cases[number];
        SCOPED_TRACE(c.name);
        Launch(c.language);
        ToLobby();
        AudioMixer::Instance().log.Clear();
        play->Tap(std::string("Friend_") + c.name);
        EXPECT_EQ(HopPlaying(), "hop_" + std::to_string(number));
        EXPECT_EQ(Said(), std::vector<std::string>{c.voice});
        play->Wait(0.2);
        play->Tap(std::string("Friend_") + c.name);  // mid-hop: let go
        EXPECT_EQ(Said().size(), 1u);
        // About 1.2 seconds after the first tap the hop must be over. Had the ignored tap
        // restarted or queued one, it could still show here.
        play->Wait(1);
        EXPECT_EQ(HopPlaying(), "");
        ExpectTheLobbyAsItWas();
        play->Tap(std::string("Friend_") + c.name);
        EXPECT_EQ(Said().size(), 2u) << "after the hop it answers again";
        TearDown();
        SetUp();
    }
}

TEST_F(LobbyFriendsTest, TheFriendsWakeWithTheCardsOnceTheIntroHasEnded) {
    Launch();
    play->Wait(1);  // the splash
    play->Tap("Friend_PIMO");
    EXPECT_EQ(HopPlaying(), "");
    // Other sounds may play during the splash, so the log need not be empty; its latest entry just
    // must not be a friend's name.
    EXPECT_TRUE(Said().empty() || Said().back().find("Names/") == std::string::npos);
}

TEST_F(LobbyFriendsTest, TheBirdSomersaultsAndTheBalloonBouncesWithASound) {
    struct Case {
        const char* object;
        const char* sound;
        // One loop serves both objects: rotation is read for the bird and height for the balloon,
        // each compared with its value before the tap.
        float (*moving)(const RectTransform&);  // what the surprise moves
    };
    const Case cases[] = {
        {"Image_Bird", "Audio_FX/sfx_blankOpen6", [](const RectTransform& rect) { return rect.localRotation; }},
        {"Image_Balloon", "Audio_FX/sfx_jump", [](const RectTransform& rect) { return rect.localPosition.y; }}};
    Launch();
    ToLobby();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        const RectTransform& rect = GameScene().Find(c.object)->Transform();
        const float before = c.moving(rect);
        AudioMixer::Instance().log.Clear();
        play->Tap(c.object);
        EXPECT_EQ(Said(), std::vector<std::string>{c.sound});
        play->Wait(0.25);
        EXPECT_GT(std::abs(c.moving(rect) - before), 20);
        play->Tap(c.object);  // during the surprise: let go
        EXPECT_EQ(Said().size(), 1u);
        play->Wait(1);
        // A full turn may leave the rotation 360 above where it began, and the remainder makes
        // that 0. The balloon's height must simply return to its starting value.
        EXPECT_NEAR(std::fmod(c.moving(rect) - before, 360.0f), 0, 0.01) << "back where it was";
        ExpectTheLobbyAsItWas();
    }
}
