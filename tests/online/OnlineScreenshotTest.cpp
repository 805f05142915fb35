#include <cmath>
#include <filesystem>
#include <string>

#include "engine/render/CanvasRenderer.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/PictureAsset.h"
#include "tests/online/OnlineTest.h"
#include "tests/support/ScreenPixels.h"

// Pictures of the more-apps panel filled from the server, and of the
// grown-up's check, over the lobby's sky in each device language, for a
// person to look at (written to PIMO_SHOTS_DIR), with a few checks that the
// thumbnails and texts are where they belong.
namespace {
// Pixels in the box that are neither the card's white nor the entry's pale sky.
int Drawn(const Texture& picture, int x0, int y0, int x1, int y1) {
    int drawn = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb pixel = PixelAt(picture, x, y);
            drawn += !Near(pixel, 0xFFFFFF, 12) && !Near(pixel, 0xE6F5FF, 12) ? 1 : 0;
        }
    return drawn;
}

class OnlineScreenshotTest : public OnlineTest, public ::testing::WithParamInterface<int> {
protected:
    std::unique_ptr<CanvasRenderer> renderer = CanvasRenderer::CreateOffscreen();
    std::filesystem::path shots = PIMO_SHOTS_DIR;

    void PlaceBackground() override {
        Image& sky = MakeImage(*canvas, "Image_Background", Layout::Fill(), {});
        if (auto picture = Resources::Load<PictureAsset>("Backgrounds/Background_1")) sky.sprite = picture->sprite;
    }

    std::shared_ptr<Texture> Shoot(const std::string& what) {
        scene->Frame(Clock::DefaultStep);
        std::filesystem::create_directories(shots);
        auto file = shots / (what + "-" + std::to_string(GetParam()) + ".png");
        if (!renderer || !renderer->SaveScreenshot(*scene, file)) return nullptr;
        return ImageDecoder::DecodeFile(file);
    }
};

TEST_P(OnlineScreenshotTest, MoreAppsFilledFromTheServer) {
    StartServer();
    WriteSettings(server->Address());
    StartRun(PIMO_VERSION_CODE, GetParam());
    manager->Check();
    moreApps->Open();
    ASSERT_TRUE(FramesUntil([&] { return Entries().size() == 2 && AllThumbnailsShown(); }));
    auto picture = Shoot("more-apps");
    ASSERT_TRUE(picture);
    // The first entry's thumbnail: 184x184 at the entry's left, below the title.
    const Vec2 thumbnail = CanvasToScreen(Entries()[0]->ri_thumbnail->Transform().WorldCenter());
    const int x = static_cast<int>(thumbnail.x), y = static_cast<int>(thumbnail.y);
    EXPECT_GT(Drawn(*picture, x - 80, y - 80, x + 80, y + 80), 10000) << "a thumbnail at " << x << "," << y;
    EXPECT_TRUE(Near(PixelAt(*picture, 960, 760), 0xFFFFFF) || Near(PixelAt(*picture, 960, 760), 0xE6F5FF))
        << "the card below the list";
}

TEST_P(OnlineScreenshotTest, GrownUpsCheck) {
    StartRun(PIMO_VERSION_CODE, GetParam());
    gate->Ask("https://example.org/maker");
    auto picture = Shoot("parental-gate");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(Near(PixelAt(*picture, 960, 560), 0xFFFFFF)) << "the card in the middle";
}

INSTANTIATE_TEST_SUITE_P(Languages, OnlineScreenshotTest, ::testing::Values(10, 23, 20),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
