/*
 * Checks that FitPanelSize makes a mission panel cover its parent exactly, even when the panel is
 * already stretched and carries a size and offset of its own.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "flow/Mission.h"

TEST(MissionTest, FitPanelSizeCoversTheParentWhateverTheRootsOwnLayout) {
    Scene scene;
    GameObject& ingame = scene.CreateObject("Ingame");
    ingame.Transform().size = {1600, 900};
    GameObject& root = scene.CreateObject("Mission_Number", &ingame);
    root.Transform().Stretch();  // a template that fills its parent already
    root.Transform().size = {1920, 1080};
    root.Transform().localPosition = {30, -40};
    auto& mission = root.AddComponent<Mission>();
    mission.FitPanelSize();
    EXPECT_EQ(root.Transform().RectSize(), (Vec2{1600, 900}));
    // Catches an offset of (30, -40) that survived the fit.
    EXPECT_EQ(root.Transform().WorldCenter(), ingame.Transform().WorldCenter());
}
