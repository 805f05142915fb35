#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "flow/Mission.h"
#include "scene/MissionTemplates.h"
#include "scene/SceneKit.h"

// Mission `index` on a canvas of its own, as the game places it: under a
// full-screen "Ingame" rectangle, its panel fitted to the screen.
inline GameObject& PlaceMission(Scene& scene, int index) {
    GameObject* mission = nullptr;
    scene.Build([&] {
        GameObject& canvas = MakeCanvas(scene);
        mission = &scene.Instantiate(MissionTemplate(index), &MakeRect(canvas, "Ingame", Layout::Fill()));
    });
    mission->GetComponent<Mission>()->FitPanelSize();
    return *mission;
}
