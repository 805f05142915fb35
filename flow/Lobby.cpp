/*
 * Switches the screen between lobby and in-game controls through the alpha and raycast blocking of
 * canvas groups, so no object is deactivated here. Show and Hide flip the in-game groups in
 * opposite directions. Show also brings up the lobby's own group, while Hide leaves that one to a
 * separate LobbyUI_Hide call.
 */
#include "flow/Lobby.h"

#include "content/BGM_Manager.h"
#include "engine/core/GameObject.h"
#include "flow/MissionStars.h"

CanvasGroup* Lobby::canvasGroup() {
    if (!cg) cg = Owner().GetComponent<CanvasGroup>();
    return cg.Get();
}

void Lobby::PlayBGM() {
    if (BGM_Manager* music = BGM_Manager::Instance()) music->Play(bgm, 0.5f);
}

void Lobby::SetShown(CanvasGroup* group, bool shown) {
    // A lobby object without a CanvasGroup, or an emptied entry in canvas_Ingame, is passed over.
    if (!group) return;
    group->alpha = shown ? 1.0f : 0.0f;
    group->blocksRaycasts = shown;
}

void Lobby::LobbyUI_Hide() { SetShown(canvasGroup(), false); }

void Lobby::LobbyUI_Show() { SetShown(canvasGroup(), true); }

void Lobby::Show() {
    PlayBGM();
    LobbyUI_Show();
    for (const Ref<CanvasGroup>& group : canvas_Ingame) SetShown(group.Get(), false);
    // A mission won just now has a new star to show.
    for (MissionStars* stars : OwnerScene().FindObjectsOfType<MissionStars>()) stars->Refresh();
}

void Lobby::Hide() {
    if (BGM_Manager* music = BGM_Manager::Instance()) music->Stop();
    for (const Ref<CanvasGroup>& group : canvas_Ingame) SetShown(group.Get(), true);
}
