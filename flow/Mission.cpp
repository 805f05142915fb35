#include "flow/Mission.h"

#include "content/AudioFX_Manager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "flow/Lobby.h"
#include "flow/ScreenTransition.h"

Lobby* Mission::lobby() {
    if (!lobbyCache) lobbyCache = OwnerScene().FindObjectOfType<Lobby>();
    return lobbyCache.Get();
}

ScreenTransition* Mission::screenTransition() {
    if (!screenTransitionCache) screenTransitionCache = OwnerScene().FindObjectOfType<ScreenTransition>();
    return screenTransitionCache.Get();
}

void Mission::StopMission() {
    // Looked up before the mission goes: the way back needs only the lobby.
    Lobby* back = lobby();
    ScreenTransition* transition = screenTransition();
    Destroy(Owner());
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance()) effects->AudioStop();
    // The half-way action runs after this object is gone, so it belongs to the lobby.
    if (transition)
        transition->PlayTransition(back, &Lobby::Show);
    else if (back)
        back->Show();  // no fade to wait for: the child is not left on an empty screen
}

void Mission::FitPanelSize() {
    if (Parent()) Transform().Stretch();
}
