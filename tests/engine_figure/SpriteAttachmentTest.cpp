/*
 * Checks that sprite attachments of a figure get their pictures from an atlas and appear at the
 * right place on the canvas. The fixture writes a small sheet, its atlas description and a figure
 * file into a temporary resources folder; the test loads the figure through the resource cache,
 * compares its sprites with the atlas's, then renders it offscreen and reads pixels back. The
 * resolver has to be installed before the figure is loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/figure/WorldFigure.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/ImageDecoder.h"
#include "tests/support/ScreenRect.h"
#include "engine/render/ImageWriter.h"
#include "engine/render/SpriteAtlas.h"
#include "tests/support/TempResources.h"

namespace {
// A figure with a 100-unit square sprite standing on its origin, and one
// whose region the atlas does not have.
const char* spriteFigureJson = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "card", "bone": "root", "attachment": "card"},
            {"name": "lost", "bone": "root", "attachment": "lost"}],
  "attachments": {
    "card": {"card": {"type": "sprite", "atlas": "Atlas/Parts", "region": "blue", "width": 100, "height": 100, "y": 50}},
    "lost": {"lost": {"type": "sprite", "atlas": "Atlas/Parts", "region": "missing"}}
  }
})";

class SpriteAttachmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        std::filesystem::create_directories(temp.folder / "Atlas");
        std::filesystem::create_directories(temp.folder / "Figures");
        // A 20x10 sheet: left half red, right half blue.
        Texture sheet(20, 10);
        // The index runs over 200 pixels row by row, so i % 20 is the column: pixel 30 is column
        // 10 of the second row and turns blue.
        for (int i = 0; i < 200; ++i) {
            bool right = i % 20 >= 10;
            sheet.rgba[i * 4] = right ? 0 : 255, sheet.rgba[i * 4 + 2] = right ? 255 : 0, sheet.rgba[i * 4 + 3] = 255;
        }
        ASSERT_TRUE(ImageWriter::SavePNG(sheet, temp.folder / "Atlas/Parts.png"));
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(temp.folder / "Atlas/Parts.json")
            << R"({"image": "Parts.png", "sprites": {"red": {"x": 0, "y": 0, "w": 10, "h": 10},
                                                    "blue": {"x": 10, "y": 0, "w": 10, "h": 10}}})";
        std::ofstream(temp.folder / "Figures/Card.json") << spriteFigureJson;
    }
    // The cache is shared by the whole process; entries read from this temporary folder must not
    // answer a later test's load.
    void TearDown() override { Resources::ClearCache(); }

    TempResources temp;
};
}  // namespace

TEST_F(SpriteAttachmentTest, SpritesComeFromTheAtlasesAndDraw) {
    SkeletalFigure::InstallSpriteResolver();
    auto data = Resources::Load<SkeletonData>("Figures/Card");
    ASSERT_TRUE(data);
    auto card = data->FindAttachment("card/card");
    ASSERT_TRUE(card && card->sprite);
    // Compares pointers: the attachment shares the atlas's own sprite object rather than holding
    // an equal one.
    EXPECT_EQ(card->sprite, Resources::Load<SpriteAtlas>("Atlas/Parts")->GetSprite("blue"));
    EXPECT_EQ(data->FindAttachment("lost/lost")->sprite, nullptr);
    EXPECT_TRUE(Log::Contains("Skeleton \"Figures/Card\": no sprite \"missing\" in atlas \"Atlas/Parts\""));

    Scene scene;
    GameObject& object = scene.CreateObject("Card");
    // The pivot lands on (960, 540). With the sprite's centre 50 units above it, the 100-unit
    // square covers x 910 to 1010 and y 440 to 540, which decides the four pixels checked below.
    PlaceFromTopLeft(object.Transform(), {960, 540});
    object.AddComponent<WorldFigure>().skeletonData = data;
    auto canvas = CanvasRenderer::CreateOffscreen();
    ASSERT_TRUE(canvas);
    const auto file = temp.folder / "card.png";
    ASSERT_TRUE(canvas->SaveScreenshot(scene, file));
    auto shot = ImageDecoder::DecodeFile(file);
    ASSERT_TRUE(shot);
    // Packs a pixel as 0xRRGGBB and leaves alpha out.
    auto rgb = [&](int x, int y) {
        const std::uint8_t* pixel = &shot->rgba[(static_cast<std::size_t>(y) * shot->width + x) * 4];
        return (pixel[0] << 16) | (pixel[1] << 8) | pixel[2];
    };
    EXPECT_EQ(rgb(920, 450), 0x0000FF);  // inside the square above the pivot
    EXPECT_EQ(rgb(1000, 530), 0x0000FF);
    EXPECT_EQ(rgb(960, 560), 0x000000);  // nothing below the feet
    EXPECT_EQ(rgb(1020, 490), 0x000000);
}
