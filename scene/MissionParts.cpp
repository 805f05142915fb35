#include "scene/MissionParts.h"

#include <memory>

#include "content/Localization_UIText.h"
#include "content/ParticlePresets.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/figure/FigureView.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "flow/Mission.h"
#include "flow/OsseoAnimationBehavior.h"
#include "flow/SpeechBubble_Ending.h"
#include "flow/WonStage.h"
#include "flow/TouchImage.h"
#include "quiz/Blank.h"
#include "quiz/Blank_Manager.h"
#include "quiz/Block.h"
#include "quiz/Block_Manager.h"
#include "quiz/HearAgain.h"
#include "quiz/MovingAnswer.h"
#include "quiz/PimoController.h"
#include "scene/LetterTint.h"
#include "scene/SceneKit.h"

namespace MissionParts {
namespace {
const std::string QuizAtlas = "Atlas/Quiz";
const Color Ink = Color::FromHex(0x3A3A55);
// The characters stand 135 units tall on the blocks, so that grown three times
// for the cheer at the end, hops included, they fit under the board.
constexpr float FigureScale = 0.45f;
constexpr float FigureHeight = 300 * FigureScale;
// The body grows about this point of its height, so the cheering character
// stretches down towards the caption as much as up towards the board.
constexpr Vec2 GrowPoint{0.5f, 0.45f};
// "Text_Touch", where the cheering character stands (150 above it): on the
// open ground the blocks leave, clear of the board.
constexpr Vec2 CheerSpot{-520, -540};
// The star to tap, and the big touch prompt just under it.
constexpr Vec2 StarCentre{680, -170};
constexpr Vec2 PromptCentre{540, -430};

// Hangs from the bottom middle of the parent, which is where a character's
// feet are, with `pivot` of its own rectangle there.
Layout FromFeet(Vec2 position, Vec2 size, Vec2 pivot = Corner::Center) {
    return {position, size, Corner::Bottom, Corner::Bottom, pivot};
}

// A letter in its own colour, 110 units high, whoever sets it.
Text& Letter(GameObject& parent, const std::string& name, const Layout& layout) {
    Text& text = MakeLabel(parent, name, layout, "", {.fontSize = LetterSize, .color = {1, 1, 1, 1}});
    text.Owner().AddComponent<LetterTint>();
    return text;
}

Image& Picture(GameObject& parent, const std::string& name, const Layout& layout, const std::string& sprite) {
    Image& image = MakeSprite(parent, name, layout, QuizAtlas, sprite);
    image.raycastTarget = false;
    return image;
}

void Blank(GameObject& row, int index, Vec2 size) {
    GameObject& blank = MakeRect(row, "Blank_" + std::to_string(index), Layout::Centered({0, 0}, size));
    Picture(blank, "Image_Value", Layout::Fill(), "blank");
    Letter(blank, "Text_Value", Layout::Fill());
    // A small burst as the letter lands in its slot.
    ParticleSystem& burst =
        MakeRect(blank, "Particle_Open", Layout::Centered({0, 0}, {10, 10})).AddComponent<ParticleSystem>();
    ConfigureFireworks(burst);
    burst.playOnAwake = false;
    burst.looping = false;
    burst.duration = 0.8f;
    burst.bursts = {{0, 24}};
    burst.startSpeed = {90, 220};
    burst.startLifetime = {0.5f, 0.8f};
    burst.startSize = {10, 18};
    burst.gravity = 200;
    burst.maxParticles = 40;
    blank.AddComponent<::Blank>();
}

void Block(GameObject& parent, int index, Vec2 position) {
    GameObject& object = MakeRect(parent, "Block_" + std::to_string(index), Layout::Centered(position, {160, 144}));
    // The block catches taps with an invisible copy of the stone; the
    // visible stone dips on its own below it.
    Image& hit = object.AddComponent<Image>();
    if (auto atlas = Resources::Load<SpriteAtlas>(QuizAtlas)) hit.sprite = atlas->GetSprite("block");
    hit.color = {1, 1, 1, 0};
    Image& glow = Picture(object, "Image_Highlight", Layout::Centered({0, 0}, {260, 230}), "block_glow");
    glow.color = {1, 1, 1, 0};
    Image& stone = Picture(object, "Image_Block", Layout::Centered({0, 0}, {160, 144}), "block");
    // The letter stands on the stone's top face, which is a little above its middle.
    Letter(stone.Owner(), "Text_Value", Layout::Centered({0, 10}, {156, 124}));
    Button& button = object.AddComponent<Button>();
    button.targetGraphic = stone;
    auto& block = object.AddComponent<::Block>();
    block.blockImg = stone;
    block.img_highlight = glow;
}

FigureView& Figure(GameObject& parent, const std::string& name, const Layout& layout, const std::string& data) {
    auto& figure = MakeRect(parent, name, layout).AddComponent<FigureView>();
    figure.skeletonData = Resources::Load<SkeletonData>(data);
    figure.figureScale = FigureScale;
    return figure;
}

// The six triggers of the runner, each to a state that plays its animation.
void StateMachine(GameObject& body) {
    auto& animator = body.AddComponent<Animator>();
    struct StateClip {
        const char* state;
        const char* clip;
        bool loop;
    };
    // After the take-off the character floats in its resting pose until it lands.
    for (auto [state, clip, loop] :
         {StateClip{"Idle", "idle", true}, StateClip{"Jump", "jump", false}, StateClip{"Land", "idle", true},
          StateClip{"Joy", "joy", true}, StateClip{"Sad", "sad", false}, StateClip{"Cheer", "cheer", true}}) {
        animator.AddState(state);
        auto* behaviour = animator.AddBehaviour<OsseoAnimationBehavior>(state);
        behaviour->animationClip = clip;
        behaviour->loop = loop;
    }
    animator.AddAnyStateTransition("Jump_Start", "Jump");
    animator.AddTransition("Jump", "Jump_End", "Land");
    animator.AddAnyStateTransition("Joy_Start", "Joy");
    animator.AddAnyStateTransition("Sad_Start", "Sad");
    animator.AddTransition("Joy", "Emotion_End", "Idle");
    animator.AddTransition("Sad", "Emotion_End", "Idle");
    animator.AddAnyStateTransition("Cheer", "Cheer");
}

void FlyingLetter(GameObject& character) {
    Text& letter = Letter(character, "MovingAnswer", FromFeet({0, FigureHeight / 2}, {150, 150}));
    GameObject& object = letter.Owner();
    ParticleSystem& trail =
        MakeRect(object, "Particle_Trail", Layout::Centered({0, 0}, {10, 10})).AddComponent<ParticleSystem>();
    ConfigureFireworks(trail);
    trail.playOnAwake = false;
    trail.bursts.clear();
    trail.rateOverTime = 45;
    trail.startSpeed = {10, 50};
    trail.startLifetime = {0.3f, 0.5f};
    trail.startSize = {18, 32};
    trail.gravity = 0;
    trail.simulationSpace = ParticleSystem::Space::World;
    if (auto atlas = Resources::Load<SpriteAtlas>(QuizAtlas)) trail.sprite = atlas->GetSprite("trail_star");
    // The trail is drawn under the letter.
    trail.Owner().SetSiblingIndex(0);
    object.AddComponent<MovingAnswer>();
}
}  // namespace

void Root(GameObject& root, const std::string& bgm) {
    Layout::Fill().ApplyTo(root.Transform());
    root.AddComponent<Mission>().bgm = Resources::Load<AudioClip>(bgm);
}

GameObject& Board(GameObject& root) {
    GameObject& board = MakeRect(root, "Board", Layout::Fill());
    // The card of the board picture covers x -684..844 and y 68..480.
    Picture(board, "Image_Board", Layout::Centered({80, 256}, {1600, 503}), "board");
    return board;
}

GameObject& Answers(GameObject& parent, Vec2 position, Vec2 blankSize) {
    constexpr float Spacing = 18;
    Vec2 rowSize{BlankCount * blankSize.x + (BlankCount - 1) * Spacing, blankSize.y};
    GameObject& row = MakeRect(parent, "Ans", Layout::Centered(position, rowSize));
    // Shorter words sit in the middle of the row.
    auto& layout = row.AddComponent<HorizontalLayoutGroup>();
    layout.spacing = Spacing;
    layout.childAlignment = TextAnchor::MiddleCenter;
    for (int i = 0; i < BlankCount; ++i) Blank(row, i, blankSize);
    row.AddComponent<Blank_Manager>();
    return row;
}

Text& QuizText(GameObject& parent, Vec2 position, Vec2 size) {
    return Letter(parent, "Text_Quiz", Layout::Centered(position, size));
}

Image& BoardPicture(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    Image& picture = MakeImage(parent, name, Layout::Centered(position, size), {1, 1, 1, 1});
    picture.preserveAspect = true;
    picture.Owner().AddComponent<HearAgain>();
    return picture;
}

void Shine(GameObject& board) {
    Vec2 row{BlankCount * BlankSize.x + (BlankCount - 1) * 18.0f + 40, BlankSize.y + 40};
    auto& shine = MakeRect(board, "ShinyEffect", Layout::Centered(BlanksCentre, row)).AddComponent<ParticleSystem>();
    ConfigureShinySparkle(shine);
    shine.playOnAwake = false;
    shine.looping = false;
    shine.duration = 1.5f;
}

void Blocks(GameObject& root) {
    GameObject& blocks = MakeRect(root, "Blocks", Layout::Fill());
    // A gentle arc: the middle stone a little higher than those at the ends.
    for (int i = 0; i < BlockCount; ++i) {
        float fromMiddle = (i - (BlockCount - 1) / 2.0f) / ((BlockCount - 1) / 2.0f);
        Block(blocks, i, {-800.0f + 200.0f * i, -390 + 60 * (1 - fromMiddle * fromMiddle)});
    }
    blocks.AddComponent<Block_Manager>();
}

void Runner(GameObject& root, PimoCharacter character) {
    // The character's position is where its feet are.
    GameObject& object =
        MakeRect(root, "Pimo", {{0, -300}, {200, FigureHeight}, Corner::Center, Corner::Center, Corner::Bottom});
    Image& shadow = Picture(object, "Image_Shadow", FromFeet({0, 0}, {190, 51}), "character_shadow");

    // The puff stays out of sight until the first landing.
    FigureView& dust = Figure(object, "Dust", FromFeet({0, 0}, {200, 120}, Corner::Bottom), "Figures/dust_effect");
    dust.Owner().SetActive(false);

    std::string name(PimoCharacterName(character));
    FigureView& body = Figure(object, "Body_" + name, {{0, 0}, {220, FigureHeight}, GrowPoint, GrowPoint, GrowPoint},
                              "Figures/" + name);
    body.startingAnimation = "idle";
    body.startingLoop = true;
    StateMachine(body.Owner());

    Image& right = Picture(object, "Check_Right", FromFeet({0, FigureHeight + 60}, {120, 120}), "mark_right");
    Image& wrong = Picture(object, "Check_Wrong", FromFeet({0, FigureHeight + 60}, {120, 120}), "mark_wrong");
    right.SetEnabled(false);
    wrong.SetEnabled(false);
    FlyingLetter(object);

    auto& runner = object.AddComponent<PimoController>();
    runner.character = character;
    runner.skeleton_Pimo = body;
    runner.skeleton_Dust = dust;
    runner.jump_FX = Resources::Load<AudioClip>("Audio_FX/sfx_jump");
    runner.oops_FX = Resources::Load<AudioClip>("Audio_FX/sfx_oops");
    runner.img_Shadow = shadow;
    runner.check = {right, wrong};
}

void Ending(GameObject& root) {
    // Right of the cheering character's head, its tail pointing at it, clear
    // of the board; two lines of the longest praise fit with room to spare.
    Image& bubble = Picture(root, "Bubble_Ending", Layout::Centered({60, -150}, {760, 300}), "bubble_praise");
    bubble.color = {1, 1, 1, 0};
    // The bubble's body is 640 x 220, a little right of and above the picture's middle.
    Text& praise = MakeLabel(bubble.Owner(), "Text_Praise", Layout::Centered({40, 16}, {560, 170}), "",
                             {.fontSize = 52, .color = Color{Ink.r, Ink.g, Ink.b, 0}});
    praise.Owner().AddComponent<Localization_UIText>();
    bubble.Owner().AddComponent<SpeechBubble_Ending>();

    MakeRect(root, "Text_Touch", Layout::Centered(CheerSpot, {400, 60}));
    // Once the mission is won the whole screen is a touch picture; the star
    // in its ring is the one to see, with the prompt under it.
    Image& screen = MakeImage(root, "Image_Touch", Layout::Fill(), {1, 1, 1, 0});
    Text& prompt = MakeLabel(screen.Owner(), "Text_TouchPrompt", Layout::Centered(PromptCentre, {760, 150}),
                             "UIText_TouchToContinue", {.fontSize = 58, .color = Ink});
    prompt.SetEnabled(false);
    Image& ring =
        MakeSprite(root, "Image_TouchRing", Layout::Centered(StarCentre, {320, 320}), QuizAtlas, "touch_ring");
    Image& star =
        MakeSprite(root, "Image_TouchStar", Layout::Centered(StarCentre, {260, 260}), QuizAtlas, "touch_star");
    for (Image* picture : {&screen, &ring, &star}) {
        picture->SetEnabled(false);
        picture->Owner().AddComponent<EventTrigger>();
        picture->Owner().AddComponent<TouchImage>();
    }

    WonStage& stage = root.AddComponent<WonStage>();
    stage.blocks = root.FindChild("Blocks");
    stage.board = root.FindChild("Board");
    stage.star = &star.Owner();
}

void WordMission(GameObject& root, const std::string& bgm, PimoCharacter character) {
    Root(root, bgm);
    GameObject& board = Board(root);
    QuizText(board, PictureCentre, {300, 300});
    BoardPicture(board, "Image_Quiz", PictureCentre, {300, 300});
    Answers(board, BlanksCentre, BlankSize);
    Shine(board);

    Blocks(root);
    Runner(root, character);
    Ending(root);
}

}  // namespace MissionParts
