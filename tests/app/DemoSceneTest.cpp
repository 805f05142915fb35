/*
 * Builds the demo scene and checks it in two ways: by the pixels of a saved screenshot, and by
 * taps played through the automation commands. The first test renders offscreen, writes a PNG,
 * decodes it again and samples fixed places with the colour helpers. The second drives the same
 * scene through a headless session and reads labels and clock from the JSON replies. Both empty a
 * data folder of their own and set the resource root before the scene is built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/HeadlessSession.h"
#include "content/LocalizationManager.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/ImageDecoder.h"
#include "engine/resources/Resources.h"
#include "scene/DemoScene.h"
#include "tests/support/ScriptFixture.h"

namespace {
struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const Texture& picture, int x, int y) {
    // Four bytes to a pixel, row after row: (40, 1060) in a picture 1920 wide starts at byte (1060
    // * 1920 + 40) * 4 = 8140960. Nothing checks the bounds here, so callers must keep x and y
    // inside the picture.
    const auto* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// The tolerance holds for each channel by itself: 0x8FD3FF splits into 143, 211, 255, so at 24 a
// red from 119 to 167 still matches.
bool Near(Rgb actual, unsigned hex, int tolerance = 24) {
    Rgb expected{static_cast<int>((hex >> 16) & 0xFF), static_cast<int>((hex >> 8) & 0xFF),
                 static_cast<int>(hex & 0xFF)};
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

// Pixels inside the box that differ clearly from the given background.
int InkInside(const Texture& picture, int x0, int y0, int x1, int y1, unsigned background) {
    // The wider tolerance of 40 keeps faint blends with the background out of the count: a pixel
    // is ink once one channel is more than 40 away.
    int ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ink += Near(PixelAt(picture, x, y), background, 40) ? 0 : 1;
    return ink;
}

int CountNear(const Texture& picture, int x0, int y0, int x1, int y1, unsigned color) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += Near(PixelAt(picture, x, y), color) ? 1 : 0;
    return count;
}
}  // namespace

TEST(DemoSceneTest, ScreenshotShowsTheSceneWhereItWasPlaced) {
    auto data = std::filesystem::temp_directory_path() / "pimo-demo-scene-test";
    std::filesystem::remove_all(data);
    Engine engine;
    Application::SetPersistentDataPath(data.string());
    Application::SetLanguageOverride(10);
    Resources::SetRoot("resources");

    Scene& scene = engine.ActiveScene();
    BuildDemoScene(scene);
    // The picture shows the scene 0.8 s in, so the checks below hold for that moment of its
    // animation.
    scene.Advance(0.8);
    auto renderer = CanvasRenderer::CreateOffscreen();
    ASSERT_TRUE(renderer);
    auto file = data / "demo.png";
    ASSERT_TRUE(renderer->SaveScreenshot(scene, file));
    auto picture = ImageDecoder::DecodeFile(file);
    ASSERT_TRUE(picture);
    // Asserted, not just expected: the sample points below are fixed for 1920 by 1080, and a
    // smaller picture would be read past its end.
    ASSERT_EQ(picture->width, 1920);
    ASSERT_EQ(picture->height, 1080);

    EXPECT_TRUE(Near(PixelAt(*picture, 40, 40), 0x8FD3FF)) << "sky";
    EXPECT_TRUE(Near(PixelAt(*picture, 40, 1060), 0x7BD389)) << "grass";
    EXPECT_TRUE(Near(PixelAt(*picture, 200, 490), 0xFFD449)) << "the star from the atlas";
    EXPECT_TRUE(Near(PixelAt(*picture, 780, 500), 0xFFD449)) << "the demo button";
    EXPECT_TRUE(Near(PixelAt(*picture, 1150, 170), 0xFFFFFF)) << "the cloud";
    // The box holds 900 * 120 = 108000 pixels, so 2000 asks for just under two percent of ink.
    EXPECT_GT(InkInside(*picture, 90, 60, 990, 180, 0x8FD3FF), 2000) << "Korean text";
    EXPECT_GT(InkInside(*picture, 90, 190, 990, 290, 0x8FD3FF), 2000) << "English text";
    EXPECT_GT(InkInside(*picture, 1100, 150, 1800, 600, 0x8FD3FF), 100) << "fireworks";
    EXPECT_GT(CountNear(*picture, 410, 700, 710, 1060, 0xFFD449), 10000) << "PIMO's yellow body";
    // Guards the count above: a yellow background would satisfy that one too, but would fail here.
    EXPECT_EQ(CountNear(*picture, 100, 700, 300, 1060, 0xFFD449), 0) << "nothing yellow beside PIMO";
}

// The demo played through the automation commands, in-process.
TEST(DemoScenePlayTest, TapsAreCountedInTheLanguageShown) {
    auto data = std::filesystem::temp_directory_path() / "pimo-demo-play-test";
    std::filesystem::remove_all(data);
    Engine engine;
    Application::SetPersistentDataPath(data.string());
    Resources::SetRoot("resources");
    LocalizationManager::Instance().SetCurLanguage(LocalizationManager::English);

    BuildDemoScene(engine.ActiveScene());
    HeadlessSession session(engine);
    ScriptFixture play(session.Runner());

    nlohmann::json label = play.State("Text_Demo");
    EXPECT_EQ(label["text"], "Taps: 0");
    EXPECT_EQ(label["position"], nlohmann::json::array({960.0, 560.0})) << "screen pixels, from the top left";
    EXPECT_EQ(play.Tap("Button_Demo")["hit"], "Canvas/Button_Demo") << "the label lets the press through";
    play.Tap("Button_Demo");
    EXPECT_EQ(play.State("Text_Demo")["text"], "Taps: 2");

    // The language button steps from English to Indonesian and then Korean, so the order of this
    // list matters. The count stays at 2 while the words around it change.
    const std::pair<const char*, const char*> languages[] = {{"Indonesian", "Ketukan: 2"}, {"Korean", "누른 횟수: 2"}};
    for (auto [language, text] : languages) {
        play.Tap("Button_Language");
        EXPECT_EQ(play.State("Canvas/Button_Demo/Text_Demo")["text"], text) << language;
    }
    // Two taps on each button make four, eight frames in all. The state replies in between must
    // not step the clock, or the sum would be off.
    EXPECT_NEAR(play.Wait(0.5)["time"].get<double>(), 4 * 2 * Clock::DefaultStep + 0.5, 1e-9) << "each tap is two frames";
    EXPECT_EQ(play.Run("tap Nowhere")["ok"], false);
    std::filesystem::remove_all(data);
}
