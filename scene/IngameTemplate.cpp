#include "scene/IngameTemplate.h"

#include "flow/Mission_Manager.h"
#include "scene/MissionTemplates.h"
#include "scene/SceneKit.h"

ObjectTemplate IngameTemplate() {
    return {"Ingame", [](GameObject& root) {
                Layout::Fill().ApplyTo(root.Transform());
                Mission_Manager& manager = root.AddComponent<Mission_Manager>();
                for (int number = 0; number < 4; ++number) manager.missionTemplates.push_back(MissionTemplate(number));
            }};
}
