#include "scene/BackgroundPart.h"

#include <string>

#include "engine/render/PictureAsset.h"
#include "engine/resources/Resources.h"
#include "flow/Cloud.h"
#include "flow/CloudsParent.h"
#include "flow/ConvertBackground.h"
#include "scene/SceneKit.h"

namespace {
constexpr int BackgroundCount = 5;

struct CloudPlace {
    int shape;  // cloud_0, cloud_1 or cloud_2
    Vec2 position;
    float speed;
};

// Three clouds high in the sky, away from the middle where the board and the
// mission buttons lie; each background gets them in another arrangement.
constexpr CloudPlace CloudPlaces[BackgroundCount][3] = {
    {{1, {-640, 400}, 14}, {0, {120, 330}, 10}, {2, {760, 420}, 18}},
    {{0, {-560, 390}, 12}, {1, {260, 440}, 18}, {2, {900, 330}, 9}},
    {{2, {-300, 420}, 16}, {1, {480, 350}, 11}, {0, {1080, 430}, 13}},
    {{1, {-760, 340}, 8}, {0, {-60, 430}, 12}, {1, {700, 380}, 10}},
    {{0, {-420, 420}, 15}, {2, {360, 360}, 10}, {1, {980, 440}, 17}},
};
constexpr Vec2 CloudSizes[] = {{380, 180}, {300, 140}, {460, 190}};

// The clouds' lane: the canvas and the widest cloud beyond each side, so a
// cloud leaves the screen whole before it comes back from the other side.
constexpr float LaneWidth = 1920 + 2 * 240;

GameObject& MakeCloudGroup(GameObject& background, int index) {
    GameObject& group = MakeRect(background, "Clouds_" + std::to_string(index), Layout::Fill());
    group.AddComponent<CloudsParent>();
    GameObject& lane = MakeRect(group, "Rect_CloudLane", Layout::Centered({0, 0}, {LaneWidth, 1080}));
    for (const CloudPlace& place : CloudPlaces[index]) {
        std::string sprite = "cloud_" + std::to_string(place.shape);
        Image& image =
            MakeSprite(lane, sprite, Layout::Centered(place.position, CloudSizes[place.shape]), "Atlas/Lobby", sprite);
        image.raycastTarget = false;
        Cloud& cloud = image.Owner().AddComponent<Cloud>();
        cloud.speed = place.speed;
        cloud.rt_canvas = lane;
    }
    group.SetActive(index == LobbyBackground);
    return group;
}
}  // namespace

ConvertBackground& MakeBackground(GameObject& canvas) {
    Image& image = MakeImage(canvas, "Image_Background", Layout::Fill(), {1, 1, 1, 1});
    image.raycastTarget = false;
    ConvertBackground& background = image.Owner().AddComponent<ConvertBackground>();
    for (int index = 0; index < BackgroundCount; ++index) {
        auto picture = Resources::Load<PictureAsset>("Backgrounds/Background_" + std::to_string(index));
        background.backgrounds.push_back(picture ? picture->sprite : nullptr);
        background.clouds.emplace_back(MakeCloudGroup(image.Owner(), index));
    }
    image.sprite = background.backgrounds[LobbyBackground];
    return background;
}
