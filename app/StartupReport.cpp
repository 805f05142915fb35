#include "app/StartupReport.h"

#include <cstdio>

#include "engine/app/Application.h"
#include "engine/app/ProcessClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/Button_MissionSelect.h"
#include "flow/Mission.h"

namespace {
// Every mission button has faded in and would take a tap.
bool LobbyTakesTaps(Scene& scene) {
    if (scene.FindObjectOfType<Mission>()) return false;
    auto buttons = scene.FindObjectsOfType<Button_MissionSelect>();
    if (buttons.empty()) return false;
    for (Button_MissionSelect* button : buttons) {
        const CanvasGroup::Effect effect = CanvasGroup::Inherited(button->Owner());
        if (!button->Owner().ActiveInHierarchy() || effect.alpha < 0.99f || !effect.interactable ||
            !effect.blocksRaycasts)
            return false;
    }
    return true;
}
}  // namespace

void StartupReport::Update() {
    Scene& scene = OwnerScene();
    // The second frame's update comes right after the first was presented.
    if (++frames == 2) {
        firstFrameClock = scene.clock.Time();
        std::printf("{\"first_frame_cpu_seconds\": %.6f, \"first_frame_wall_seconds\": %.6f}\n",
                    ProcessClock::CpuSeconds(), ProcessClock::AgeSeconds());
        std::fflush(stdout);
    }
    if (frames < 2 || !LobbyTakesTaps(scene)) return;
    std::printf("{\"lobby_cpu_seconds\": %.6f, \"lobby_wall_seconds\": %.6f, \"lobby_game_seconds\": %.6f}\n",
                ProcessClock::CpuSeconds(), ProcessClock::AgeSeconds(), scene.clock.Time() - firstFrameClock);
    std::fflush(stdout);
    Application::Quit();
}
