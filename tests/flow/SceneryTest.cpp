/*
 * Runs the lobby's moving decorations (cloud, background, bird and balloon) over simulated time
 * and compares positions, sprites and scales with values worked out beforehand. Each test builds
 * its objects in one scene.Build call, keeps pointers to them and then steps the clock or calls
 * the component. Wrong input, such as a background number out of range or an unknown sprite name,
 * has to leave the picture alone and write to the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "flow/Balloon.h"
#include "flow/Bird.h"
#include "flow/Cloud.h"
#include "flow/CloudsParent.h"
#include "flow/ConvertBackground.h"
#include "tests/flow/FlowTestSetup.h"

namespace {
std::shared_ptr<Sprite> LobbySprite(const std::string& name) {
    return Resources::Load<SpriteAtlas>("Atlas/Lobby")->GetSprite(name);
}
}  // namespace

TEST_F(FlowTest, CloudDriftsLeftAndComesBackFromTheRightAtItsHeight) {
    Cloud* cloud = nullptr;
    scene.Build([&] {
        GameObject& canvas = Object("Canvas");
        canvas.Transform().size = {1000, 600};
        GameObject& object = Object("Cloud", &canvas);
        // The canvas is 1000 wide around its centre, so the cloud starts one unit inside the left
        // edge at -500.
        object.Transform().localPosition = {-499, 120};
        cloud = &object.AddComponent<Cloud>();
        cloud->rt_canvas = canvas;
    });
    RectTransform& rect = cloud->Transform();
    scene.Frame(Step);
    EXPECT_NEAR(rect.localPosition.x, -499 - 10 * Step, 1e-4);
    for (int frame = 0; frame < 6; ++frame)
        scene.Frame(Step);  // below -500 by the seventh frame, at ten units a second
    // Coming back adds the canvas width to the place reached, so the bit by which the cloud passed
    // the edge is kept and it does not land on exactly 500.
    EXPECT_NEAR(rect.localPosition.x, -499 - 7 * 10 * Step + 1000, 1e-3);
    EXPECT_FLOAT_EQ(rect.localPosition.y, 120);
}

TEST_F(FlowTest, BackgroundSwitchShowsOnePictureAndOneCloudGroup) {
    ConvertBackground* background = nullptr;
    std::vector<GameObject*> groups;
    scene.Build([&] {
        GameObject& object = Object("Image_Background");
        object.AddComponent<Image>();
        background = &object.AddComponent<ConvertBackground>();
        for (int i = 0; i < 4; ++i) {
            GameObject& group = Object("Clouds_" + std::to_string(i), &object);
            group.AddComponent<CloudsParent>();
            group.SetActive(i == 1);
            groups.push_back(&group);
            background->clouds.emplace_back(group);
            // Four backgrounds share three sprites: 0 and 3 both show cloud_0, so between those
            // two only the active group tells the switch apart.
            background->backgrounds.push_back(LobbySprite("cloud_" + std::to_string(i % 3)));
        }
    });
    auto active = [&] {
        std::vector<int> shown;
        for (int i = 0; i < 4; ++i)
            if (groups[i]->ActiveSelf()) shown.push_back(i);
        return shown;
    };
    Image* image = background->Owner().GetComponent<Image>();
    EXPECT_EQ(background->CurrentClouds(), groups[1]->GetComponent<CloudsParent>()) << "the group the scene shows";

    const struct {
        // The first two steps ask for the group already on show, which must stay on and not be
        // toggled off.
        int index;
        std::vector<int> shown;
    } steps[] = {{1, {1}}, {1, {1}}, {3, {3}}, {0, {0}}, {1, {1}}};
    for (const auto& step : steps) {
        background->ChangeBackground(step.index);
        EXPECT_EQ(active(), step.shown) << "after ChangeBackground(" << step.index << ")";
        EXPECT_EQ(image->sprite, background->backgrounds[step.index]);
    }

    // Valid numbers are 0 to 3, so 4 is the first beyond the end.
    background->ChangeBackground(4);
    EXPECT_EQ(active(), std::vector<int>{1}) << "a number without a background changes nothing";
    EXPECT_TRUE(Log::Contains("No background 4"));
}

TEST_F(FlowTest, BirdBeatsItsWingsFourFramesASecondInOrder) {
    Image* image = nullptr;
    scene.Build([&] {
        GameObject& object = Object("Bird");
        image = &object.AddComponent<Image>();
        Bird& bird = object.AddComponent<Bird>();
        bird.atlas = Resources::Load<SpriteAtlas>("Atlas/Lobby");
        bird.sprit_name = {"bird_0", "bird_1", "bird_2"};
    });
    // Five checks 0.25 s apart cover one round of three frames and the wrap to bird_0 at 0.75 s.
    const char* expected[] = {"bird_0", "bird_1", "bird_2", "bird_0", "bird_1"};
    scene.Frame(Step);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(image->sprite, LobbySprite(expected[i])) << "at " << 0.25 * i << " s";
        scene.Advance(0.25);
    }
}

TEST_F(FlowTest, BirdWithoutFramesKeepsItsPicture) {
    Image* image = nullptr;
    scene.Build([&] {
        GameObject& object = Object("Bird");
        image = &object.AddComponent<Image>();
        image->sprite = LobbySprite("bird_3");
        Bird& bird = object.AddComponent<Bird>();
        bird.atlas = Resources::Load<SpriteAtlas>("Atlas/Lobby");
        bird.sprit_name = {"no_such_frame"};
    });
    scene.Advance(1);
    EXPECT_EQ(image->sprite, LobbySprite("bird_3"));
    EXPECT_TRUE(Log::Contains("no frame \"no_such_frame\""));
}

TEST_F(FlowTest, BalloonSwellsAndShrinksWithoutEnd) {
    GameObject* balloon = nullptr;
    scene.Build([&] {
        balloon = &Object("Balloon");
        balloon->AddComponent<Balloon>();
    });
    scene.Frame(Step);
    // A leg takes 0.75 s: down to 0.9, up to 1.0, down again. The last 7.5 s are ten legs, five
    // full swings, and so end at 0.9 once more.
    const std::pair<double, float> scales[] = {{0.75, 0.9f}, {0.75, 1.0f}, {0.75, 0.9f}, {7.5, 0.9f}};
    for (auto [seconds, scale] : scales) {
        scene.Advance(seconds);
        EXPECT_NEAR(balloon->Transform().localScale.x, scale, 1e-3);
        EXPECT_NEAR(balloon->Transform().localScale.y, scale, 1e-3);
    }
}
