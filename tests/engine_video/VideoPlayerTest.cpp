/*
 * Plays short clips through a VideoPlayer in a test scene and checks when playback begins, when
 * its end is raised and which pixels reach the RawImage. Time is the scene's own: the tests step
 * it frame by frame, so a one-second clip can be followed to the exact frame, while opening a file
 * in a window takes real time. AddPlayer builds the objects and hooks up the end counter,
 * FrameUntilBegun waits for the opening, and the test then advances the clock. The resource root
 * and the headless flag live outside the scene, so TearDown resets them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoCodecModule.h"
#include "engine/video/VideoPlayer.h"

namespace fs = std::filesystem;

namespace {
constexpr double Step = Clock::DefaultStep;

// A splash object: the player and the picture it plays into. The clip is
// tests/engine_video/data/tiny.webm, 64x48 and 1 s long.
class VideoPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        savedRoot = Resources::Root();
        Resources::SetRoot("tests/engine_video");
        Application::SetHeadless(false);
    }
    void TearDown() override {
        Resources::SetRoot(savedRoot);
        Application::SetHeadless(false);
    }

    // A call adds a new Splash and Screen to the same scene and points image at the newest screen,
    // so a looping test leaves its earlier players in place. They all count into ends, which must
    // therefore be zeroed before the next round.
    VideoPlayer& AddPlayer(const std::string& path, bool playOnAwake = true) {
        GameObject& splash = scene.CreateObject("Splash");
        image = &scene.CreateObject("Screen", &splash).AddComponent<RawImage>();
        auto& player = splash.AddComponent<VideoPlayer>();
        player.videoPath = path;
        player.target = image;
        player.playOnAwake = playOnAwake;
        player.Ended.AddListener(&player, [this](VideoPlayer&) { ++ends; });
        return player;
    }

    // In a window the file opens on a worker thread: frames run until the
    // play has begun (or has ended, when the file cannot be played).
    void FrameUntilBegun(VideoPlayer& player) {
        // At most 5000 frames with a 1 ms pause each, so a worker that never finishes fails the
        // test after five seconds or more. An end left over in ends would make this return after
        // one frame, before the new play has begun.
        for (int frame = 0; frame < 5000; ++frame) {
            scene.Frame(Step);
            if (player.IsPlaying() || ends > 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // FAIL leaves only this helper; the calling test goes on with its next line.
        FAIL() << "the video never began";
    }

    Scene scene;
    RawImage* image = nullptr;
    int ends = 0;
    fs::path savedRoot;
};
}  // namespace

TEST_F(VideoPlayerTest, RaisesTheEndOnceWhenTheVideoIsOver) {
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "in a window");
        Application::SetHeadless(headless);
        ends = 0;
        auto& player = AddPlayer("data/tiny");
        FrameUntilBegun(player);  // starts here
        EXPECT_TRUE(player.IsPlaying());
        // Stops one frame short of the clip's one second, so the single frame that follows has to
        // be the one that raises the end.
        scene.Advance(1.0 - Step);
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(player.IsPlaying());
        scene.Frame(Step);  // one second after the start
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(player.IsPlaying());
        scene.Advance(2.0);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(image->texture != nullptr, !headless) << "decodes only in a window";
        EXPECT_FALSE(VideoCodecModule::IsLoaded()) << "the decoder leaves with the last video";
    }
}

TEST_F(VideoPlayerTest, InAWindowTheDecoderLoadsOnlyOnceTheFirstFrameIsShown) {
    auto& player = AddPlayer("data/tiny");
    scene.Frame(Step);  // the play is asked for here, then this frame is drawn
    EXPECT_FALSE(VideoCodecModule::IsLoaded());
    EXPECT_FALSE(player.IsPlaying());
    FrameUntilBegun(player);
    EXPECT_TRUE(VideoCodecModule::IsLoaded());
    scene.Advance(1.0 - Step);
    EXPECT_EQ(ends, 0) << "the play's second runs from its begin, not from the ask";
    scene.Frame(Step);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, WithoutPlayOnAwakeWaitsForPlay) {
    auto& player = AddPlayer("data/tiny", false);
    scene.Advance(2.0);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(image->texture, nullptr);
    player.Play();
    FrameUntilBegun(player);
    EXPECT_TRUE(player.IsPlaying());
    scene.Advance(1.0 - Step);
    EXPECT_EQ(ends, 0);
    scene.Frame(Step);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, StopEndsWithoutTheEventAndPlayStartsOver) {
    auto& player = AddPlayer("data/tiny");
    FrameUntilBegun(player);
    scene.Advance(0.5);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    scene.Advance(2.0);
    EXPECT_EQ(ends, 0);
    player.Play();
    player.Stop();  // while it opens: dropped, no end
    scene.Advance(2.0);
    EXPECT_EQ(ends, 0);
    player.Play();
    FrameUntilBegun(player);
    scene.Advance(1.0 - Step);
    EXPECT_EQ(ends, 0);
    scene.Frame(Step);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, AVideoThatCannotBeFoundEndsOnTheNextFrame) {
    // The second path climbs out of the resource root and back in to a clip that exists, and it
    // must be refused with the same message as a missing one.
    for (const char* path : {"data/missing", "../engine_video/data/tiny"}) {
        SCOPED_TRACE(path);
        ends = 0;
        Log::Clear();
        auto& player = AddPlayer(path);
        scene.Frame(Step);  // Start tries to play
        EXPECT_TRUE(Log::Contains("VideoPlayer on \"Splash\": no video \"" + std::string(path) + "\""));
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(ends, 0) << "listeners that subscribe in this frame must still hear it";
        scene.Frame(Step);
        EXPECT_EQ(ends, 1);
        scene.Advance(2.0);
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(VideoPlayerTest, AFileThatCannotBePlayedEndsOnTheNextFrame) {
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "in a window");
        Application::SetHeadless(headless);
        ends = 0;
        // Without playOnAwake the failing Play is called between frames, which shows that the end
        // is held back for a later frame and not raised inside Play.
        auto& player = AddPlayer("data/too-wide", false);
        scene.Frame(Step);
        player.Play();
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(ends, 0);
        FrameUntilBegun(player);
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(ends, 1);
        scene.Advance(1.0);
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(VideoPlayerTest, InAWindowTheFramesGoToTheRawImage) {
    FrameUntilBegun(AddPlayer("data/tiny"));
    ASSERT_NE(image->texture, nullptr);
    EXPECT_EQ(image->texture->width, 64);
    EXPECT_EQ(image->texture->height, 48);
    EXPECT_EQ(image->texture->rgba.size(), 64u * 48u * 4u);
    // Width and height stay the same from frame to frame, so the version is what shows that new
    // pixels arrived.
    const auto firstVersion = image->texture->version;
    scene.Advance(0.5);
    EXPECT_NE(image->texture->version, firstVersion) << "later frames are shown as time goes on";
}

TEST_F(VideoPlayerTest, TakesTheMp4WhenThereIsNoWebm) {
    const fs::path root = fs::temp_directory_path() / "pimo-video-player-test";
    // A run that stopped early can leave its folder behind, and copy_file fails when the target
    // exists.
    fs::remove_all(root);
    fs::create_directories(root / "Video");
    fs::copy_file("tests/engine_video/data/tiny.mp4", root / "Video" / "splash.mp4");
    Resources::SetRoot(root);
    FrameUntilBegun(AddPlayer("Video/splash"));
    ASSERT_NE(image->texture, nullptr);
    EXPECT_EQ(image->texture->width, 64);
    scene.Advance(1.1);
    EXPECT_EQ(ends, 1);
    fs::remove_all(root);
}
