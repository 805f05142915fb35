#include "scene/MissionStage.h"

#include <string>

#include "content/BGM_Manager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/figure/SkeletalFigure.h"
#include "engine/render/PictureAsset.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "flow/Mission.h"
#include "flow/TouchImage.h"
#include "quiz/Quiz.h"
#include "scene/MissionTemplates.h"
#include "scene/SceneKit.h"

void BuildMissionStage(Scene& scene, int number) {
    EventSystem::Install(scene);
    SkeletalFigure::InstallSpriteResolver();
    GameObject* placed = nullptr;
    scene.Build([&] {
        GameObject& canvas = MakeCanvas(scene);
        // The background the mission shows when it starts from the lobby.
        Image& background = MakeImage(canvas, "Image_Background", Layout::Fill(), {1, 1, 1, 1});
        background.raycastTarget = false;
        auto picture = Resources::Load<PictureAsset>("Backgrounds/Background_" + std::to_string(number));
        if (picture) background.sprite = picture->sprite;
        GameObject& ingame = MakeRect(canvas, "Ingame", Layout::Fill());
        placed = &scene.Instantiate(MissionTemplate(number), &ingame);
    });
    auto* mission = placed->GetComponent<Mission>();
    mission->FitPanelSize();
    if (BGM_Manager* music = BGM_Manager::Instance()) music->Play(mission->BGM(), 0.5f);
    // Won, the mission shows its touch pictures as it does in the game.
    placed->GetComponent<Quiz>()->Init(Callback<>(mission, [number, &scene] {
        Log::Info("Mission " + std::to_string(number) + " complete");
        for (TouchImage* touch : scene.FindObjectsOfType<TouchImage>()) touch->Show();
    }));
}
