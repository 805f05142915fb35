#include "scene/LobbyPart.h"

#include <string>

#include "content/PimoCharacter.h"
#include "engine/audio/AudioClip.h"
#include "engine/figure/FigureView.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonData.h"
#include "flow/Balloon.h"
#include "flow/Bird.h"
#include "flow/Button_MissionSelect.h"
#include "flow/MissionStars.h"
#include "flow/Lobby.h"
#include "flow/LobbyFriend.h"
#include "scene/IntroPart.h"
#include "scene/SceneKit.h"

namespace {
constexpr int MissionCount = 4;
// The cards, 360 wide, a finger's gap apart; the intro's friends stand
// under them at the same spacing.
constexpr float MissionSpacing = 380;
constexpr Vec2 MissionSize{360, 360};
constexpr float MissionRowY = 20;

// The wins of mission n in a row across the card's top edge; from the
// sixth a larger star with the count.
void MakeStars(GameObject& card, int number) {
    constexpr float starSize = 44, starStep = 49;
    MissionStars& stars =
        MakeRect(card, "Stars", Layout::Pinned(Corner::Top, {0, 22}, {starStep * MissionStars::maxStars, 80}))
            .AddComponent<MissionStars>();
    stars.missionNumber = number;
    for (int i = 0; i < MissionStars::maxStars; ++i) {
        Image& star = MakeSprite(
            stars.Owner(), "Image_Star" + std::to_string(i),
            Layout::Pinned(Corner::Left, {i * starStep + (starStep - starSize) / 2, 0}, {starSize, starSize}),
            "Atlas/UI", "star");
        star.raycastTarget = false;
        star.Owner().SetActive(false);
        stars.img_stars[i] = star;
    }
    Image& badge = MakeSprite(stars.Owner(), "Image_Badge", Layout::Centered({0, 0}, {80, 80}), "Atlas/UI", "star");
    badge.raycastTarget = false;
    stars.img_badge = badge;
    stars.txt_badge = MakeLabel(badge.Owner(), "Text_Count", Layout::Centered({0, -4}, {60, 40}), "",
                                {.fontSize = 30, .color = Color::FromHex(0x3A3A55)});
    badge.Owner().SetActive(false);
}

// Mission n's card with its character standing in the card's free lower
// left corner.
void MakeMissionButton(GameObject& group, int number) {
    float x = (number - (MissionCount - 1) / 2.0f) * MissionSpacing;
    std::string sprite = "mission_" + std::to_string(number);
    Image& card = MakeSprite(group, "Button_Mission" + std::to_string(number),
                             Layout::Centered({x, MissionRowY}, MissionSize), "Atlas/Lobby", sprite);
    Button& button = card.Owner().AddComponent<Button>();
    Button_MissionSelect& select = card.Owner().AddComponent<Button_MissionSelect>();
    select.missionNumber = number;
    button.onClick.AddListener(&select, &Button_MissionSelect::OnClick_StartMission);

    // The card is 336 square inside its 360 picture, 8 units from the top.
    constexpr float figureHeight = 140;
    FigureView& figure = MakeRect(card.Owner(), "Figure_Character",
                                  Layout::Pinned(Corner::BottomLeft, {20, 22}, {figureHeight, figureHeight}))
                             .AddComponent<FigureView>();
    figure.skeletonData =
        Resources::Load<SkeletonData>("Figures/" + std::string(PimoCharacterName(static_cast<PimoCharacter>(number))));
    figure.figureScale = figureHeight / 300;
    figure.startingAnimation = "idle";
    figure.startingLoop = true;

    MakeStars(card.Owner(), number);
}

// Over each of the intro's four friends, a clear area that takes its taps:
// the friend hops and says its name. In the missions' group, so the friends
// wake with the cards once the intro has ended.
void MakeFriends(GameObject& group, GameObject& intro, const Layout& introLayout) {
    SkeletalFigure* figure = intro.GetComponentInChildren<SkeletalFigure>();
    for (int number = 0; number < MissionCount; ++number) {
        const auto character = static_cast<PimoCharacter>(number);
        const Vec2 centre = introLayout.position + Vec2{(number - (MissionCount - 1) / 2.0f) * MissionSpacing, 20};
        Button& area = MakeButton(group, "Friend_" + std::string(PimoCharacterName(character)),
                                  Layout::Centered(centre, {MissionSpacing - 40, 280}), {1, 1, 1, 0});
        LobbyFriend& friendOf = area.Owner().AddComponent<LobbyFriend>();
        friendOf.character = character;
        friendOf.figure = figure;
        friendOf.hopAnimation = "hop_" + std::to_string(number);
        area.onClick.AddListener(&friendOf, &LobbyFriend::OnClick_Friend);
    }
}
}  // namespace

LobbyParts MakeLobby(GameObject& canvas) {
    CanvasGroup& group = MakeGroup(canvas, "Lobby", Layout::Fill());
    Lobby& lobby = group.Owner().AddComponent<Lobby>();
    lobby.bgm = Resources::Load<AudioClip>("Audio_FX/BGM/bgm_lobby");
    GameObject& root = group.Owner();

    Image& bird = MakeSprite(root, "Image_Bird", Layout::Centered({-330, 360}, {156, 140}), "Atlas/Lobby", "bird_0");
    Bird& wings = bird.Owner().AddComponent<Bird>();
    bird.Owner().AddComponent<Button>().onClick.AddListener(&wings, &Bird::OnClick_Surprise);
    wings.atlas = Resources::Load<SpriteAtlas>("Atlas/Lobby");
    wings.sprit_name = {"bird_0", "bird_1", "bird_2", "bird_3"};

    // Each friend pops in under its own card (the intro figure spaces them as the cards are).
    const Layout introLayout = Layout::Centered({0, -350}, {4 * MissionSpacing, 300});
    GameObject& intro = MakeIntro(root, introLayout);

    CanvasGroup& missions = MakeGroup(root, "Group_Missions", Layout::Fill());
    missions.alpha = 0;
    for (int number = 0; number < MissionCount; ++number) MakeMissionButton(missions.Owner(), number);
    MakeFriends(missions.Owner(), intro, introLayout);

    // Over the friends' areas, so DALU's never takes a tap meant for it;
    // 60 in from the edges like every control.
    Image& balloon =
        MakeSprite(root, "Image_Balloon", Layout::Centered({800, -300}, {180, 330}), "Atlas/Lobby", "balloon");
    balloon.alphaHitTestMinimumThreshold = 0.5f;  // the balloon and its string, not the air around
    Balloon& bobbing = balloon.Owner().AddComponent<Balloon>();
    balloon.Owner().AddComponent<Button>().onClick.AddListener(&bobbing, &Balloon::OnClick_Surprise);

    Image& gear = MakeSprite(root, "Button_Setting", Layout::Pinned(Corner::TopRight, {-60, -60}, {160, 160}),
                             "Atlas/UI", "icon_gear");
    gear.color.a = 0;
    Button& settings = gear.Owner().AddComponent<Button>();

    // The more-apps button goes in here (PlaceMoreApps).
    CanvasGroup& moreApps = MakeGroup(root, "MoreApps", Layout::Pinned(Corner::TopLeft, {60, -60}, {160, 160}));
    moreApps.alpha = 0;

    return {lobby, missions, settings, moreApps};
}
