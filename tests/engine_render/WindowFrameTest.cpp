/*
 * Compares a window that is redrawn in part with the same scene drawn in full. The fixture builds
 * one scene of overlapping, translucent, rotated, textured and grouped graphics. A test changes
 * something, lets the window draw enough frames to settle, then reads the window's pixels and
 * matches them against a screenshot. The changes are applied one after another to the same scene,
 * so an error left behind by one can also surface in a later one.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/FrameCache.h"
#include "engine/render/ImageDecoder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine_render/RenderTestFiles.h"
#include "tests/support/ScreenRect.h"

namespace {
// A window draws again only what changed since its last frame; these check
// that what it shows is still the whole scene drawn afresh.
class WindowFrameTest : public testing::Test {
protected:
    Scene scene;
    std::unique_ptr<CanvasRenderer> window;
    // These point at objects that belong to the scene. Once an object is destroyed its pointer
    // must not be used again.
    GameObject* still = nullptr;
    GameObject* mover = nullptr;
    GameObject* turned = nullptr;
    GameObject* picture = nullptr;
    GameObject* group = nullptr;

    void SetUp() override {
        // SDL reads this hint when its video part starts, so it has to be set before the window is
        // opened. The dummy driver needs no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        window = CanvasRenderer::OpenWindow("frame test", 1920, 1080);
        ASSERT_TRUE(window);
        // Created first and covering the whole window, so it lies behind everything else and is
        // what must reappear where a graphic moves away.
        ScreenRect(scene, "Sky", {0, 0}, {1920, 1080}).AddComponent<Image>().color = {0.2f, 0.4f, 0.9f};
        still = &ScreenRect(scene, "Still", {100, 100}, {300, 200});
        still->AddComponent<Image>().color = {0.9f, 0.9f, 0.2f};
        mover = &ScreenRect(scene, "Mover", {500, 500}, {120, 120});
        // At alpha 0.6 the result depends on what lies beneath: drawing it again over its own old
        // pixels would make the red stronger, and the comparison would catch it.
        mover->AddComponent<Image>().color = {1, 0, 0, 0.6f};
        turned = &ScreenRect(scene, "Turned", {900, 300}, {200, 100});
        // Turned, its corners reach outside its unrotated rectangle, so redrawing just that
        // rectangle would leave traces.
        turned->Transform().localRotation = 20;
        turned->AddComponent<Image>().color = {0, 0.8f, 0.3f};
        picture = &ScreenRect(scene, "Picture", {1300, 600}, {256, 128});
        picture->AddComponent<Image>().sprite =
            Sprite::WholeTexture(std::make_shared<Texture>(SolidTexture(4, 4, 200, 100, 50)), "solid");
        group = &ScreenRect(scene, "Group", {200, 700}, {400, 200});
        group->AddComponent<CanvasGroup>();
        ScreenRect(scene, "Inside", {20, 20}, {100, 100}, group).AddComponent<Image>().color = {1, 1, 1};
    }

    // What the window shows now, and the scene drawn whole, as pictures.
    ::testing::AssertionResult ShowsTheWholeScene() {
        Texture shown(1920, 1080);
        if (SDL_RenderReadPixels(window->Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, shown.rgba.data(), 1920 * 4) != 0)
            return ::testing::AssertionFailure() << "window not read: " << SDL_GetError();
        // A file of this process's own: the suite runs its tests side by side.
        const auto file = std::filesystem::temp_directory_path() /
                          ("pimo-window-frame-" + std::to_string(getpid()) + "-" +
                           testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        if (!window->SaveScreenshot(scene, file)) return ::testing::AssertionFailure() << "no screenshot";
        auto whole = ImageDecoder::DecodeFile(file);
        std::filesystem::remove(file);
        if (!whole) return ::testing::AssertionFailure() << "screenshot not read back";
        int differing = 0;
        // Alpha is left out of the comparison. The channels must match exactly, which PNG allows
        // because it is lossless. The break counts a pixel once even if several of its channels
        // differ.
        for (std::size_t i = 0; i < shown.rgba.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                if (std::abs(shown.rgba[i + c] - whole->rgba[i + c]) > 0) {
                    ++differing;
                    break;
                }
        if (differing == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differing << " pixels differ from the scene drawn whole";
    }

    // Frames enough for motion of any speed to be drawn.
    int DrawUntilSettled() {
        int shown = 0;
        // The bound is inclusive, so this draws SlowFrames + 1 frames. DrawFrame's result is added
        // up, giving the number of frames that showed something new, or 0 if none did.
        for (int i = 0; i <= FrameCache::SlowFrames; ++i) shown += window->DrawFrame(scene);
        return shown;
    }
};

TEST_F(WindowFrameTest, AfterAnyChangeTheWindowShowsTheSceneAsDrawnWhole) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The order matters because the changes add up: "something shown again" undoes the hiding
    // before it, and the mover is destroyed last since earlier entries still use it. Destroy is
    // followed by a frame of zero length before the window is drawn.
    const Case cases[] = {
        {"a fast move", [&] { mover->Transform().localPosition.x += 200; }},
        {"a slow move, less than a pixel", [&] { mover->Transform().localPosition.x += 0.4f; }},
        {"a colour",
         [&] {
             still->GetComponent<Image>()->color = {0.1f, 0.9f, 0.9f};
         }},
        {"a turn", [&] { turned->Transform().localRotation += 30; }},
        {"a group fading", [&] { group->GetComponent<CanvasGroup>()->alpha = 0.5f; }},
        {"a picture's pixels",
         [&] {
             auto& texture = *picture->GetComponent<Image>()->sprite->texture;
             // The pixels are replaced inside the same texture at the same size, and the version
             // is raised along with them.
             texture.rgba = SolidTexture(4, 4, 10, 220, 10).rgba;
             ++texture.version;
         }},
        {"something hidden", [&] { still->SetActive(false); }},
        {"something shown again", [&] { still->SetActive(true); }},
        {"a graphic moved on top", [&] { still->SetAsLastSibling(); }},
        {"something new",
         [&] {
             ScreenRect(scene, "New", {1500, 100}, {80, 80}).AddComponent<Image>();
         }},
        {"something gone", [&] { scene.Destroy(*mover), scene.Frame(0); }},
    };
    window->DrawFrame(scene);
    ASSERT_TRUE(ShowsTheWholeScene()) << "the first frame";
    for (const Case& c : cases) {
        c.change();
        // Requires at least one frame to show something, so a change the window missed entirely is
        // reported under its own name.
        EXPECT_GT(DrawUntilSettled(), 0) << c.name;
        EXPECT_TRUE(ShowsTheWholeScene()) << c.name;
    }
}

TEST_F(WindowFrameTest, AStillSceneShowsNothingNewAndAnUncoveredWindowIsDrawnAgain) {
    window->DrawFrame(scene);
    // The frame just before already showed the scene, so none of these may count as new.
    EXPECT_EQ(DrawUntilSettled(), 0) << "nothing changed";
    // The scene is still unchanged, so the frame that follows is drawn because of this call alone.
    window->Invalidate();
    EXPECT_TRUE(window->DrawFrame(scene));
    EXPECT_TRUE(ShowsTheWholeScene());
}
}  // namespace
