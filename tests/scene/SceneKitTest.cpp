/*
 * Checks the helpers that build UI objects from code, each test on a new scene with one canvas.
 * Layouts are judged by the screen rectangle they produce, where y grows downwards although layout
 * offsets grow upwards. Buttons, labels and groups are judged by sending pointer events or
 * raycasts through the event system, which the button test installs before it builds the button.
 * The log and the language are shared between tests, so the log is cleared first and the language
 * is put back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/LocalizationManager.h"
#include "engine/app/Application.h"
#include "engine/core/Canvas.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "scene/SceneKit.h"
#include "tests/support/TempFolder.h"

namespace {
// Counts its calls, so a press that reached the handler twice would show as well as one that never
// did.
struct Counter : Component {
    int clicks = 0;
    void OnClick_Count() { ++clicks; }
};

class SceneKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(data.path.string());
        Resources::SetRoot(PIMO_SOURCE_DIR "/resources");
        // Otherwise a message left by an earlier test could satisfy Log::Contains.
        Log::Clear();
    }

    // The rectangle of an object on the screen: top left and bottom right.
    static std::pair<Vec2, Vec2> OnScreen(const GameObject& object) {
        const RectTransform& rect = object.Transform();
        const Affine world = rect.WorldMatrix();
        // In local space y points up, so the top left corner pairs the smallest x with the largest
        // y.
        return {CanvasToScreen(world.Apply({rect.LocalMin().x, rect.LocalMax().y})),
                CanvasToScreen(world.Apply({rect.LocalMax().x, rect.LocalMin().y}))};
    }

    TempFolder data;
    Scene scene;
    // Must stay below scene: members are initialized in the order of declaration, and the canvas
    // is made in that scene.
    GameObject& canvas = MakeCanvas(scene);
};
}  // namespace

TEST_F(SceneKitTest, LayoutsPlaceByAnchorPivotAndOffset) {
    // On the screen the board covers (100, 50) to (900, 450), with its centre at (500, 250). The
    // expected corners follow from that: centred and 30 lower gives a centre of (500, 280), and 50
    // to each side gives (450, 230) to (550, 330).
    GameObject& board = MakeRect(canvas, "Board", Layout::Pinned(Corner::TopLeft, {100, -50}, {800, 400}));
    struct Case {
        const char* name;
        Layout layout;
        Vec2 topLeft, bottomRight;  // on the screen
    };
    const Case cases[] = {
        {"centred, 30 lower", Layout::Centered({0, -30}, {100, 100}), {450, 230}, {550, 330}},
        {"pinned top right", Layout::Pinned(Corner::TopRight, {-10, -20}, {100, 50}), {790, 70}, {890, 120}},
        {"pinned bottom left", Layout::Pinned(Corner::BottomLeft, {10, 20}, {100, 50}), {110, 380}, {210, 430}},
        {"fills with an inset", Layout::Fill(25), {125, 75}, {875, 425}},
        {"a strip along the bottom",
         {.position = {0, 0},
          .size = {0, 60},
          .anchorMin = Corner::BottomLeft,
          .anchorMax = Corner::BottomRight,
          .pivot = Corner::Bottom},
         {100, 390},
         {900, 450}},
    };
    for (const Case& c : cases) {
        GameObject& placed = MakeRect(board, c.name, c.layout);
        EXPECT_EQ(OnScreen(placed), std::make_pair(c.topLeft, c.bottomRight)) << c.name;
    }
    // The board is pinned at its top left, so only its right edge moves, from 900 to 1100. Less
    // the inset of 25, that gives 1075.
    board.Transform().size = {1000, 400};
    EXPECT_EQ(OnScreen(*board.FindChild("fills with an inset")).second, (Vec2{1075, 425}))
        << "stretches with its parent";
}

TEST_F(SceneKitTest, LabelsFollowTheLanguageAndButtonsReachTheirHandler) {
    LocalizationManager::Instance().SetCurLanguage(LocalizationManager::English);
    EventSystem::Install(scene);
    Counter* counter = nullptr;
    Text* label = nullptr;
    scene.Build([&] {
        // Added before the button, which is given a reference to it.
        counter = &canvas.AddComponent<Counter>();
        Button& button = MakeButton(canvas, "Button_Count", Layout::Pinned(Corner::TopLeft, {0, 0}, {200, 100}),
                                    Color::FromHex(0xFFD449), *counter, &Counter::OnClick_Count);
        label = &MakeLabel(button.Owner(), "Text_Title", Layout::Fill(), "UIText_Setting_Title");
    });
    EXPECT_EQ(label->GetText(), "Settings");
    LocalizationManager::Instance().SetCurLanguage(LocalizationManager::Indonesian);
    EXPECT_EQ(label->GetText(), "Pengaturan");

    // A click needs the press and the release, each in a frame of its own. The point (100, 50) is
    // the middle of the button, which its label covers too.
    for (auto kind : {Input::PointerEvent::Kind::Down, Input::PointerEvent::Kind::Up}) {
        scene.input.QueuePointer({kind, {100, 50}});
        scene.Frame(Clock::DefaultStep);
    }
    EXPECT_EQ(counter->clicks, 1) << "the label lets the press through to its button";
    LocalizationManager::Instance().SetCurLanguage(LocalizationManager::English);
}

TEST_F(SceneKitTest, HiddenGroupsLetPressesThroughAndMissingSpritesAreLogged) {
    // The final false starts the group hidden: its children have an effective alpha of 0 and let
    // rays through.
    CanvasGroup& hidden = MakeGroup(canvas, "Group_Popup", Layout::Fill(), false);
    MakeImage(hidden.Owner(), "Image_Dim", Layout::Fill(), {0, 0, 0, 0.5f});
    EXPECT_EQ(CanvasGroup::EffectiveAlpha(*hidden.Owner().FindChild("Image_Dim")), 0);
    EXPECT_EQ(EventSystem::RaycastTop(scene, {960, 540}), nullptr);
    hidden.alpha = 1;
    hidden.blocksRaycasts = true;
    EXPECT_EQ(EventSystem::RaycastTop(scene, {960, 540}), hidden.Owner().FindChild("Image_Dim"));

    Image& star = MakeSprite(canvas, "Image_Star", Layout::Centered({0, 0}, {200, 200}), "Atlas/UI", "star");
    EXPECT_NE(star.sprite, nullptr);
    EXPECT_TRUE(star.preserveAspect);
    // A missing sprite still gives an image, with a null sprite, and the log names the sprite, the
    // atlas and the path of the object.
    Image& missing = MakeSprite(canvas, "Image_None", Layout::Centered({0, 0}, {200, 200}), "Atlas/UI", "no-such");
    EXPECT_EQ(missing.sprite, nullptr);
    EXPECT_TRUE(Log::Contains("No sprite \"no-such\" in atlas \"Atlas/UI\" for Canvas/Image_None"));
}
