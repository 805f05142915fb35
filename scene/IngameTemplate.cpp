#include "scene/IngameTemplate.h"

#include "flow/Mission_Manager.h"
#include "flow/ProgressRecorder.h"
#include "scene/MissionTemplates.h"
#include "scene/SceneKit.h"

ObjectTemplate IngameTemplate() {
    return {"Ingame", [](GameObject& root) {
                Layout::Fill().ApplyTo(root.Transform());
                Mission_Manager& manager = root.AddComponent<Mission_Manager>();
                // What the child does in each mission goes to the progress record.
                root.AddComponent<ProgressRecorder>();
                for (int number = 0; number < 4; ++number) manager.missionTemplates.push_back(MissionTemplate(number));
            }};
}
