/*
 * Speaks the mission's name and then hands its number to GameManager, which is looked up on first
 * use; without one a tap does nothing, not even the voice.
 */
#include "flow/Button_MissionSelect.h"

#include <string>

#include "content/AudioFX_Manager.h"
#include "content/Narration_Manager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "flow/GameManager.h"

GameManager* Button_MissionSelect::gameMng() {
    if (!gm) gm = OwnerScene().FindObjectOfType<GameManager>();
    return gm.Get();
}

void Button_MissionSelect::OnClick_StartMission() {
    GameManager* manager = gameMng();
    if (!manager) return;
    // The zeros are fixed, not padding: 2 gives "Mission_002", so the names fit one-digit numbers.
    std::string clipName = "Mission_00" + std::to_string(missionNumber);
    std::string path =
        Narration_Manager::Format("Audio_FX/Voices/{0}/Missions/{1}", {Narration_Manager::VoiceFolder(), clipName});
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance())
        effects->PlayOneShot(Resources::Load<AudioClip>(path), 1);
    manager->OnClick_StartMissionButton(missionNumber);
}
