/*
 * Checks the layout of a mission's end, the fit of the praise texts and the spread of the
 * confetti. The WonState tests share a SetUp that places a mission, plays the ending on it and
 * waits for the movements to finish. They then turn rectangles into Boxes in canvas coordinates
 * and compare edges, with y pointing up, so "under" means a smaller y. The other two tests build
 * scenes of their own: one rasterizes every praise line in each language, the other counts
 * particles by screen third.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "content/LocalizationManager.h"
#include "content/SaveConstData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/figure/FigureView.h"
#include "engine/render/TextRasterizer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/FireWorks.h"
#include "flow/Mission.h"
#include "flow/TouchImage.h"
#include "flow/WonStage.h"
#include "scene/EndingParticleTemplate.h"
#include "engine/fx/ParticleSystem.h"
#include "quiz/PimoController.h"
#include "scene/MissionTemplates.h"
#include "tests/missions/PlacedMission.h"
#include "scene/SceneKit.h"

namespace {
constexpr Vec2 Screen{1920, 1080};

// A rectangle on the canvas, y up.
struct Box {
    // Edges that just touch count as inside. A margin shrinks the outer box on all sides: 60 on
    // the whole screen leaves x from 60 to 1860 and y from 60 to 1020.
    Vec2 min, max;
    Vec2 Size() const { return {max.x - min.x, max.y - min.y}; }
    bool Inside(Box outer, float margin = 0) const {
        return min.x >= outer.min.x + margin && min.y >= outer.min.y + margin && max.x <= outer.max.x - margin &&
               max.y <= outer.max.y - margin;
    }
};

// Two opposite corners are enough for a rectangle that is moved, scaled or mirrored; sorting them
// keeps min below max when a negative scale swaps them.
Box CanvasBox(const RectTransform& rect) {
    Affine world = rect.WorldMatrix();
    Vec2 a = world.Apply(rect.LocalMin()), b = world.Apply(rect.LocalMax());
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

const Box WholeScreen{{0, 0}, Screen};

// A mission placed under "Ingame", its quiz left unplayed, and the end
// played on it as the quiz and the game play it: the cheer, then the touch
// pictures.
class WonState : public ::testing::TestWithParam<int> {
protected:
    Engine engine;
    Scene& scene = engine.ActiveScene();
    GameObject* mission = nullptr;
    PimoController* runner = nullptr;

    void SetUp() override {
        Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
        Log::SetEcho(false);
        EventSystem::Install(scene);
        mission = &PlaceMission(scene, GetParam());
        runner = scene.FindObjectOfType<PimoController>();
        ASSERT_NE(runner, nullptr);
        // Gives the freshly placed mission half a second to run before the ending starts on it.
        scene.Advance(0.5);
        runner->MissionCompleteAnimation();
        scene.FindObjectOfType<WonStage>()->ClearStage();
        for (TouchImage* touch : scene.FindObjectsOfType<TouchImage>()) touch->Show();
        scene.Advance(1.5);  // grown and in place
    }

    // A missing object is reported as a failure and yields an empty box at the origin, so the
    // calling test can go on without a null pointer.
    Box Named(const std::string& name) {
        GameObject* object = scene.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? CanvasBox(object->Transform()) : Box{};
    }
};
}  // namespace

TEST_P(WonState, TheGrownCharacterStandsInTheOpenUnderTheBoard) {
    // Measured after the growth in SetUp, so this is the character's final size and place; its top
    // may at most touch the lower edges of the word, the text and the board.
    Box body = CanvasBox(runner->skeleton_Pimo->Transform());
    EXPECT_TRUE(body.Inside(WholeScreen)) << body.min.x << "," << body.min.y << " " << body.max.x << "," << body.max.y;
    EXPECT_LE(body.max.y, Named("Ans").min.y);
    EXPECT_LE(body.max.y, Named("Text_Quiz").min.y);
    EXPECT_LE(body.max.y, Named("Image_Board").min.y) << "over the board's edge";
}

// The stage clears for the reward: no block is left on the screen for the
// character to stand on.
TEST_P(WonState, TheBlocksHaveSteppedOutOfSight) {
    GameObject* blocks = scene.Find("Blocks");
    ASSERT_NE(blocks, nullptr);
    int seen = 0;
    for (GameObject* block : blocks->Children()) {
        ++seen;
        // A block is out of sight when its top edge is at or below the screen's bottom, y = 0.
        EXPECT_LE(CanvasBox(block->Transform()).max.y, WholeScreen.min.y) << block->name;
    }
    // Without any children the loop would check nothing and the test would pass, so at least one
    // block must have been seen.
    EXPECT_GT(seen, 0);
}

TEST_P(WonState, TheShadowGoesWithTheCharacterOffItsBlock) { EXPECT_FALSE(runner->img_Shadow->IsEnabled()); }

TEST_P(WonState, ThePraiseBubbleStaysOnTheScreenClearOfTheWordAndTheStar) {
    Box bubble = Named("Bubble_Ending");
    EXPECT_TRUE(bubble.Inside(WholeScreen));
    EXPECT_LE(bubble.max.y, Named("Ans").min.y);
    // The ring around the star is the wider limit here: the bubble has to end to the left of it.
    EXPECT_LE(bubble.max.x, Named("Image_TouchRing").min.x);
}

TEST_P(WonState, TheStarIsABigTapTargetOnTopWellInsideTheScreen) {
    GameObject* star = scene.Find("Image_TouchStar");
    ASSERT_NE(star, nullptr);
    Box box = CanvasBox(star->Transform());
    EXPECT_GE(box.Size().x, 200);
    EXPECT_GE(box.Size().y, 200);
    EXPECT_TRUE(box.Inside(WholeScreen, 60));
    Vec2 centre{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
    // Asks the event system what a tap in the star's middle would reach, which fails if anything
    // that takes taps lies over it.
    GameObject* hit = EventSystem::RaycastTop(scene, centre);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetComponent<TouchImage>(), star->GetComponent<TouchImage>());
}

// The prompt is big, shown, and sits right under the star it is about.
TEST_P(WonState, TheTouchPromptIsBigAndSitsByTheStar) {
    GameObject* prompt = scene.Find("Text_TouchPrompt");
    ASSERT_NE(prompt, nullptr);
    Text& text = *prompt->GetComponent<Text>();
    EXPECT_TRUE(text.IsEnabled());
    EXPECT_GE(text.fontSize, 56);
    Box box = CanvasBox(prompt->Transform()), ring = Named("Image_TouchRing");
    EXPECT_TRUE(box.Inside(WholeScreen));
    EXPECT_LE(box.max.y, ring.min.y) << "under the star";
    // Together with the line above, this allows a gap of 0 to 60 units between the prompt and the
    // ring.
    EXPECT_GE(box.max.y, ring.min.y - 60) << "close under the star";
    // The ring's middle must fall between the prompt's left and right edges, so the prompt may be
    // off centre but not off to one side.
    EXPECT_LT(box.min.x, (ring.min.x + ring.max.x) / 2);
    EXPECT_GT(box.max.x, (ring.min.x + ring.max.x) / 2);
}

// The values are the indices handed to PlaceMission and also end the test names, as in Mission0.
INSTANTIATE_TEST_SUITE_P(Missions, WonState, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "Mission" + std::to_string(info.param); });

namespace {
// The bubble picture is 760 x 300 with its body 640 x 220 at (100, 24) from the top left.
constexpr Vec2 BubblePicture{760, 300};
constexpr float BodyLeft = 100, BodyTop = 24, BodyWidth = 640, BodyHeight = 220;
constexpr float Padding = 20;

struct LanguageCase {
    const char* name;
    DeviceLanguage language;
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class PraiseFits : public ::testing::TestWithParam<LanguageCase> {};

// The lowest row of the picture with any ink, counted from the top; -1 for none.
int LowestInkedRow(const Texture& texture) {
    for (int y = texture.height - 1; y >= 0; --y)
        for (int x = 0; x < texture.width; ++x)
            if (texture.rgba[(static_cast<std::size_t>(y) * texture.width + x) * 4 + 3] > 0) return y;
    return -1;
}
}  // namespace

TEST_P(PraiseFits, EveryPraiseLineFitsItsLabelInsideTheBubbleBody) {
    Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
    Log::SetEcho(false);
    Engine engine;
    Scene& scene = engine.ActiveScene();
    scene.Build([&] {
        GameObject& canvas = MakeCanvas(scene);
        scene.Instantiate(MissionTemplate(1), &MakeRect(canvas, "Ingame", Layout::Fill()));
    });
    GameObject& bubble = *scene.Find("Bubble_Ending");
    Text& praise = *bubble.FindChild("Text_Praise")->GetComponent<Text>();

    // The label within the body, padded, in the bubble's own units (y up from its centre).
    Vec2 scale{bubble.Transform().RectSize().x / BubblePicture.x, bubble.Transform().RectSize().y / BubblePicture.y};
    // Moves the origin from the picture's top left to its centre and turns y upwards. At scale 1
    // the body runs from x = 100 - 380 = -280 to 360 and from y = 150 - 24 - 220 = -94 to 126.
    Box body{{(BodyLeft - BubblePicture.x / 2) * scale.x, (BubblePicture.y / 2 - BodyTop - BodyHeight) * scale.y},
             {(BodyLeft + BodyWidth - BubblePicture.x / 2) * scale.x, (BubblePicture.y / 2 - BodyTop) * scale.y}};
    RectTransform& label = praise.Transform();
    Vec2 at = label.localPosition, size = label.RectSize();
    // Takes the label's local position as its centre, in the same units as the body.
    Box box{{at.x - size.x / 2, at.y - size.y / 2}, {at.x + size.x / 2, at.y + size.y / 2}};
    EXPECT_TRUE(box.Inside(body, Padding));

    // The language has to be set before the loop, because Get returns the text for the current
    // one.
    LocalizationManager::Instance().SetCurLanguage(GetParam().language);
    for (std::string_view key : SaveConstData::key_UI_TextEnding) {
        // Laid out in a rectangle twice as tall, so a line that would be cut off shows below the label.
        TextRasterizer::Request request;
        request.text = LocalizationManager::Instance().Get(key);
        request.font = praise.bold ? TextRasterizer::FontStyle::Bold : TextRasterizer::FontStyle::Regular;
        request.pixelSize = praise.fontSize;
        // The width stays the label's own, so lines break where they would on the label; only the
        // height is doubled.
        request.width = static_cast<int>(size.x);
        request.height = static_cast<int>(size.y * 2);
        auto texture = TextRasterizer::Rasterize(request);
        ASSERT_NE(texture, nullptr);
        // Rows count from 0, so a label 100 high allows ink down to row 99, and a line wrapped too
        // far reaches row 100 or beyond.
        EXPECT_LT(LowestInkedRow(*texture), static_cast<int>(size.y)) << key << ": " << request.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PraiseFits,
                         ::testing::Values(LanguageCase{"Korean", 23}, LanguageCase{"English", 10},
                                           LanguageCase{"Indonesian", 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// The celebration fills the screen from its first moment: confetti low on the
// screen as well as high, not only a strip along the top.
TEST(WonCelebration, ConfettiFillsTheScreenFromTheStart) {
    Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
    Engine engine;
    Scene& scene = engine.ActiveScene();
    GameObject* celebration = nullptr;
    scene.Build([&] { celebration = &scene.Instantiate(EndingParticleTemplate(), &MakeCanvas(scene)); });
    // The celebration is switched on and started by hand, as no mission is played here to do it.
    celebration->SetActive(true);
    celebration->GetComponent<ParticleSystem>()->Play();
    scene.Advance(0.5);

    std::array<int, 3> thirds{};  // top, middle and bottom of the screen
    for (ParticleSystem* system : celebration->GetComponentsInChildren<ParticleSystem>(true)) {
        // Fireworks are left out, so that their particles cannot make up for missing confetti.
        if (system->Owner().GetComponent<FireWorks>()) continue;
        Affine world = system->Transform().WorldMatrix();
        for (const auto& particle : system->Particles()) {
            // Particle positions are local to their system and have to be brought to the canvas
            // before they can be sorted by height.
            float y = world.Apply(particle.position).y;
            // Each third is 360 high, counted from the top: y = 1000 gives 80 / 360, third 0, and
            // y = 300 gives 780 / 360, third 2. At y = 0 the division gives 3, which min brings
            // back to 2.
            if (y >= 0 && y < Screen.y) ++thirds[std::min(2, static_cast<int>((Screen.y - y) / (Screen.y / 3)))];
        }
    }
    // Every third needs its own 20 particles, so a crowd at the top cannot hide an empty bottom.
    for (int third = 0; third < 3; ++third) EXPECT_GE(thirds[third], 20) << "third " << third << " from the top";
}
