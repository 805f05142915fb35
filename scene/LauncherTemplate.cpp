#include "scene/LauncherTemplate.h"

#include <array>
#include <string>

#include "content/Localization_UIText.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/figure/FigureView.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonData.h"
#include "flow/MissionLauncher.h"
#include "flow/SpeechBubble_Starting.h"
#include "scene/SceneKit.h"

namespace {
const std::string QuizAtlas = "Atlas/Quiz";
// By mission number.
const std::array<const char*, 4> Characters{"PIMO", "NUVA", "KOBI", "DALU"};

// The bubble pulses between these scales, so it is built this much larger
// than it is seen: at the resting scale the picture shows at its 1180 x 400.
constexpr float BubbleScale = 0.48f;
constexpr Vec2 BubblePicture{1180, 400};
// The character: 300 units tall as drawn, shown twice that.
constexpr float FigureScale = 2.0f;

// A length as seen on screen, in the bubble's own units.
constexpr float InBubble(float seen) { return seen / BubbleScale; }

void Character(GameObject& launcher, MissionLauncher& manager) {
    // Feet on the shadow, the figure filling the left third.
    MakeSprite(launcher, "Image_Shadow", Layout::Pinned(Corner::BottomLeft, {230, 150}, {360, 97}), QuizAtlas,
               "character_shadow")
        .raycastTarget = false;
    GameObject& figure =
        MakeRect(launcher, "Skeleton_Pimo", Layout::Pinned(Corner::BottomLeft, {110, 190}, {600, 640}));
    FigureView& view = figure.AddComponent<FigureView>();
    view.figureScale = FigureScale;
    view.skeletonData = manager.skeletons[0];
    view.startingAnimation = "sad";
    view.startingLoop = true;
    manager.skeleton_Pimo = &view;
}

void Bubble(GameObject& launcher, MissionLauncher& manager) {
    // Hung from its tail's tip, so the tail keeps pointing at the character
    // while the bubble pulses.
    const Vec2 tail{24.0f / BubblePicture.x, 1 - 334.0f / BubblePicture.y};
    Layout layout{.position = {640, -40},
                  .size = {InBubble(BubblePicture.x), InBubble(BubblePicture.y)},
                  .anchorMin = Corner::Left,
                  .anchorMax = Corner::Left,
                  .pivot = tail};
    Image& picture = MakeSprite(launcher, "SpeechBubble_Starting", layout, QuizAtlas, "bubble_start");
    picture.raycastTarget = false;
    GameObject& bubbleObject = picture.Owner();
    bubbleObject.Transform().localScale = {BubbleScale, BubbleScale};

    // The body is 1040 x 340 at (110, 24) of the picture; the text keeps
    // clear of the next button in its lower right corner.
    const Vec2 bodyCentre{110 + 520 - BubblePicture.x / 2, BubblePicture.y / 2 - (24 + 170)};
    Text& line = MakeLabel(
        bubbleObject, "Text_Dialog",
        Layout::Centered({InBubble(bodyCentre.x - 70), InBubble(bodyCentre.y + 6)}, {InBubble(840), InBubble(270)}), "",
        {.fontSize = static_cast<int>(InBubble(54))});
    line.Owner().AddComponent<Localization_UIText>();

    SpeechBubble_Starting& bubble = bubbleObject.AddComponent<SpeechBubble_Starting>();
    Image& next = MakeSprite(
        bubbleObject, "Button_Next",
        Layout::Centered({InBubble(bodyCentre.x + 430), InBubble(bodyCentre.y - 80)}, {InBubble(192), InBubble(200)}),
        QuizAtlas, "button_next");
    Button& button = next.Owner().AddComponent<Button>();
    button.onClick.AddListener(&bubble, &SpeechBubble_Starting::ShowNextDialog);
    bubble.button_next = &button;
    bubble.audioSource = &bubbleObject.AddComponent<AudioSource>();
    manager.bubble = &bubble;
}
}  // namespace

ObjectTemplate LauncherTemplate() {
    return {"MissionLauncher", [](GameObject& root) {
                Layout::Fill().ApplyTo(root.Transform());
                MissionLauncher& manager = root.AddComponent<MissionLauncher>();
                for (std::size_t i = 0; i < Characters.size(); ++i)
                    manager.skeletons[i] =
                        Resources::Load<SkeletonData>(std::string("Figures/Launcher/") + Characters[i]);
                manager.starting_FX = Resources::Load<AudioClip>("Audio_FX/BGM/bgm_launcher");

                GameObject& launcher = MakeRect(root, "Launcher", Layout::Fill());
                manager.launcher = &launcher;
                Character(launcher, manager);
                Bubble(launcher, manager);
                launcher.SetActive(false);
            }};
}
