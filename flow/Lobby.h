#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

// The lobby screen: its music, its own group, and the in-game groups it
// trades places with when a mission starts and ends.
class Lobby : public Component {
public:
    std::shared_ptr<AudioClip> bgm;
    std::vector<Ref<CanvasGroup>> canvas_Ingame;

    // The lobby's own group, on the lobby object.
    CanvasGroup* canvasGroup();

    void PlayBGM();
    void LobbyUI_Hide();
    void LobbyUI_Show();
    // Back from a mission: music, lobby controls, in-game groups hidden.
    void Show();
    // Into a mission: music off, in-game groups shown.
    void Hide();

private:
    Ref<CanvasGroup> cg;

    static void SetShown(CanvasGroup* group, bool shown);
};
