#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioClip;
class Lobby;
class RectTransform;
class ScreenTransition;

// The root of a placed mission: its music, the panel that fills "Ingame",
// and the way back to the lobby.
class Mission : public Component {
public:
    std::shared_ptr<AudioClip> bgm;

    const std::shared_ptr<AudioClip>& BGM() const { return bgm; }
    Lobby* lobby();
    ScreenTransition* screenTransition();
    RectTransform& rectTransform() { return Transform(); }

    // Removes the mission (at the end of this frame), silences its effects
    // and fades back to the lobby.
    void StopMission();
    // The mission covers its parent's rectangle.
    void FitPanelSize();

private:
    Ref<Lobby> lobbyCache;
    Ref<ScreenTransition> screenTransitionCache;
};
