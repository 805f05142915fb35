/*
 * Follows one red block from its local position to the screen and back through a tap. The scene is
 * drawn offscreen to a PNG, the block is found again by its colour, and the centre of that box is
 * used both to check the placement and as the point to tap. Drawing and hit testing must therefore
 * agree on which way y runs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Canvas.h"
#include "engine/core/Scene.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/ImageDecoder.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/support/TempFolder.h"

namespace {
// The bounding box of the pure red pixels of a screenshot, in screen pixels.
struct Box {
    // Starts inside out, so the first matching pixel sets all four sides; right stays at -1 if
    // there is none.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
    // The right and bottom pixels belong to the box, hence the + 1: columns 880 to 1039 give (880
    // + 1039 + 1) / 2 = 960.
    Vec2 Center() const { return {(left + right + 1) / 2.0f, (top + bottom + 1) / 2.0f}; }
};

Box RedBox(const Texture& shot) {
    Box box;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const std::uint8_t* p = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4];
            // Leaves a little room for rounding but skips pixels blended with the background.
            if (p[0] < 250 || p[1] > 5 || p[2] > 5) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
        }
    return box;
}

class YUpPlacementTest : public ::testing::Test {
protected:
    Scene scene;
    TempFolder shots;
    std::unique_ptr<CanvasRenderer> canvas = CanvasRenderer::CreateOffscreen();

    Box Drawn() {
        const auto file = shots.path / "y-up.png";
        EXPECT_TRUE(canvas->SaveScreenshot(scene, file));
        auto shot = ImageDecoder::DecodeFile(file);
        // Removed after each reading, so a later screenshot that fails can't be mistaken for this
        // one. A picture that can't be decoded gives an empty box, which the test checks for.
        std::filesystem::remove(file);
        return shot ? RedBox(*shot) : Box{};
    }

    void Tap(Vec2 screen) {
        // Press and release are each followed by a frame of their own, so the scene handles them
        // one after the other.
        scene.input.QueuePointer({Input::PointerEvent::Kind::Down, screen});
        scene.Frame(Clock::DefaultStep);
        scene.input.QueuePointer({Input::PointerEvent::Kind::Up, screen});
        scene.Frame(Clock::DefaultStep);
    }
};
}  // namespace

// The game's numbers are y-up (a block dips to -30): a move to a negative
// local y must show lower on the screen, and a tap where it shows must hit it.
TEST_F(YUpPlacementTest, ANegativeLocalYDrawsLowerAndATapThereHitsIt) {
    Resources::SetRoot("resources");
    ASSERT_TRUE(canvas);
    EventSystem::Install(scene);
    GameObject& board = scene.CreateObject("Board");  // centred on the canvas
    board.Transform().size = {800, 600};
    GameObject& block = scene.CreateObject("Block", &board);
    block.Transform().size = {160, 160};
    block.AddComponent<Image>().color = {1, 0, 0, 1};
    int taps = 0;
    block.AddComponent<Button>().onClick.AddListener(&block, [&taps] { ++taps; });

    const Box before = Drawn();
    ASSERT_FALSE(before.Empty());
    // The block is 160 wide and centred in a 1920x1080 picture, covering columns 880 to 1039 and
    // rows 460 to 619.
    EXPECT_EQ(before.Center(), (Vec2{960, 540}));

    block.Transform().LocalMoveYTo(-200, 0.5f);
    // Advances by the full length of the move, so it has arrived at -200 before the next
    // screenshot.
    scene.Advance(0.5);
    EXPECT_FLOAT_EQ(block.Transform().localPosition.y, -200);
    const Box after = Drawn();
    ASSERT_FALSE(after.Empty());
    // Screen y grows downwards, so local -200 becomes 540 + 200 = 740.
    EXPECT_EQ(after.Center(), (Vec2{960, 740})) << "200 units lower on the screen";
    EXPECT_EQ(CanvasToScreen(block.Transform().WorldCenter()), after.Center());

    Tap(after.Center());
    EXPECT_EQ(taps, 1) << "a tap where the block is drawn hits it";
    // The block now covers rows 660 to 819, so its old centre at row 540 is outside it and the
    // count must stay at 1.
    Tap(before.Center());
    EXPECT_EQ(taps, 1) << "where it was is empty now";
}
