#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/LobbyReady.h"
#include "app/WindowSession.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/ImageDecoder.h"
#include "engine/resources/Resources.h"
#include "dialogs/MessageBox.h"
#include "engine/ui/Text.h"
#include "flow/MissionLauncher.h"
#include "scene/GameScene.h"
#include "tests/support/VirtualDisplay.h"

namespace {
class WindowRunTest : public ::testing::Test {
protected:
    std::optional<VirtualDisplay> display;
    std::filesystem::path dataFolder;
    std::optional<Engine> engine;
    std::optional<WindowSession> window;

    void SetUp() override {
        display.emplace();
        if (display->Name().empty()) GTEST_SKIP() << "Xvfb could not start (install the xvfb package): no window test";
        display->ServeSoftwareWindows();
        std::string pattern = (std::filesystem::temp_directory_path() / "pimo-window-XXXXXX").string();
        dataFolder = mkdtemp(pattern.data());

        engine.emplace();
        Log::SetEcho(false);
        Application::SetPersistentDataPath(dataFolder.string());
        Application::SetLanguageOverride(10);
        Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
        BuildGameScene(engine->ActiveScene());
        window.emplace(*engine);
        ASSERT_TRUE(window->Open()) << "a window on " << display->Name();
    }

    void TearDown() override {
        window.reset();
        engine.reset();
        SDL_Quit();
        display.reset();
        std::error_code error;
        std::filesystem::remove_all(dataFolder, error);
    }

    Scene& GameScene() { return engine->ActiveScene(); }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(window->Step());
    }

    // A left click on the middle of the object, as the window system reports one.
    void Click(const std::string& name) {
        GameObject* object = GameScene().Find(name);
        ASSERT_NE(object, nullptr) << name;
        CanvasRenderer& renderer = window->Renderer();
        int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
        SDL_GetWindowSize(renderer.Window(), &windowWidth, &windowHeight);
        SDL_GetRendererOutputSize(renderer.Renderer(), &outputWidth, &outputHeight);
        Vec2 output = renderer.Viewport().ScreenToOutput().Apply(CanvasToScreen(object->Transform().WorldCenter()));
        int x = static_cast<int>(output.x * windowWidth / outputWidth);
        int y = static_cast<int>(output.y * windowHeight / outputHeight);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.windowID = SDL_GetWindowID(renderer.Window());
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
            SDL_PushEvent(&event);
            Steps(1);
        }
    }

    // Waits in the window's loop, a step at a time, for the window system to
    // tell it something, at most `steps` times.
    template <class Done>
    bool StepUntil(Done done, int steps) {
        for (int i = 0; i < steps && !done(); ++i)
            if (!window->Step()) return false;
        return done();
    }
};
}  // namespace

TEST_F(WindowRunTest, AClickInTheWindowStartsAMissionAndAHiddenWindowStopsTheGame) {
    EXPECT_FALSE(window->FirstFrameShownAt());
    Steps(1);
    ASSERT_TRUE(window->FirstFrameShownAt()) << "the start-up report's first frame";
    const double firstShown = window->FirstFrameShownAt()->ageSeconds;
    Steps(2);
    EXPECT_EQ(window->FirstFrameShownAt()->ageSeconds, firstShown) << "the first frame's, not the last";
    EXPECT_GT(window->FramesDrawn(), 0u);
    // The splash and the intro on the test's clock; the video starts once
    // its worker has decoded the first frame, however long that takes.
    ASSERT_TRUE(StepUntil(
        [&] {
            GameScene().Advance(0.25);
            return LobbyTakesTaps(GameScene());
        },
        600));

    Click("Button_Mission2");
    GameScene().Advance(0.6);  // through the white screen to the launcher
    Steps(1);
    MissionLauncher* launcher = GameScene().FindObjectOfType<MissionLauncher>();
    ASSERT_NE(launcher, nullptr);
    EXPECT_TRUE(launcher->IsOn()) << "the click on the card started mission 2";
    EXPECT_EQ(launcher->Number(), 2);

    GameScene().Advance(0.5);  // the white fades away
    Steps(1);
    auto shot = dataFolder / "window.png";
    ASSERT_TRUE(window->Renderer().SaveScreenshot(GameScene(), shot));
    auto picture = ImageDecoder::DecodeFile(shot);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 1920);
    auto pixel = [&](int x, int y) { return &picture->rgba[(static_cast<std::size_t>(y) * picture->width + x) * 4]; };
    const auto* sky = pixel(20, 20);
    EXPECT_LT(sky[0], 200) << "blue sky, not the white screen";
    const auto* bubble = pixel(1400, 520);
    EXPECT_GT(bubble[0] + bubble[1] + bubble[2], 3 * 240) << "the launcher's white speech bubble";

    // Hidden, the game stands still: no frames, no clock, no sound.
    SDL_HideWindow(window->Renderer().Window());
    ASSERT_TRUE(StepUntil([&] { return window->IsPaused(); }, 50)) << "the window system reported the hidden window";
    const auto drawn = window->FramesDrawn();
    const auto frames = GameScene().clock.FrameCount();
    const double time = GameScene().clock.Time();
    Steps(5);
    EXPECT_EQ(window->FramesDrawn(), drawn);
    EXPECT_EQ(GameScene().clock.FrameCount(), frames);
    EXPECT_EQ(GameScene().clock.Time(), time);
    EXPECT_TRUE(AudioMixer::Instance().IsPaused());

    SDL_ShowWindow(window->Renderer().Window());
    ASSERT_TRUE(StepUntil([&] { return !window->IsPaused(); }, 50));
    Steps(2);
    EXPECT_GT(window->FramesDrawn(), drawn);
    EXPECT_FALSE(AudioMixer::Instance().IsPaused());
    EXPECT_LT(GameScene().clock.Time() - time, 0.5) << "it goes on where it stopped";

    // Minimised the same. Xvfb has no window manager to minimise a window,
    // so the window system's report is posted as a desktop sends it.
    for (Uint8 change : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
        const auto before = window->FramesDrawn();
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(window->Renderer().Window());
        event.window.event = change;
        SDL_PushEvent(&event);
        Steps(3);
        bool minimised = change == SDL_WINDOWEVENT_MINIMIZED;
        EXPECT_EQ(window->IsPaused(), minimised);
        EXPECT_EQ(AudioMixer::Instance().IsPaused(), minimised);
        EXPECT_EQ(window->FramesDrawn() > before, !minimised);
    }

    // Escape is the back key: during the launcher no mission runs yet, so it asks to quit.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(window->Renderer().Window());
    key.key.keysym.sym = SDLK_ESCAPE;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&key);
    Steps(2);
    ASSERT_NE(MessageBox::Instance(), nullptr);
    EXPECT_TRUE(MessageBox::Instance()->IsOn());
    EXPECT_EQ(GameScene().Find("Text_Message")->GetComponent<Text>()->GetText(), "Do you want to quit the game?");
}

#if defined(__SANITIZE_ADDRESS__)
namespace {
[[gnu::noinline]] void LoseABlock() {
    char* lost = new char[4321];
    std::fill_n(lost, 4321, 'x');
    // Keeps the compiler from dropping a block it sees unused.
    asm volatile("" : : "r"(lost) : "memory");
}
}  // namespace

// Run alone by window_run_reports_a_leak_of_ours (tests/CMakeLists.txt),
// which expects the leak checker to report this block and nothing else: the
// desktop libraries' leaks pass, ours in a window run does not.
TEST_F(WindowRunTest, DISABLED_LosesABlockOnPurpose) {
    Steps(3);
    EXPECT_GT(window->FramesDrawn(), 0u);
    LoseABlock();
}
#endif
