#include "flow/LobbyFriend.h"

#include "content/Narration_Manager.h"
#include "engine/core/Scene.h"
#include "engine/skeleton/TrackEntry.h"

namespace {
// Over the figure's own track (1), which leaves the friends' hop bones be.
constexpr int HopTrack = 2;
}  // namespace

void LobbyFriend::OnClick_Friend() {
    const double now = OwnerScene().clock.Time();
    SkeletalFigure* shown = figure.Get();
    if (!shown || now < hopEnds) return;
    TrackEntry* hop = shown->SetAnimation(HopTrack, hopAnimation, false);
    if (!hop) return;
    hopEnds = now + (hop->animation ? hop->animation->duration : 0);
    if (Narration_Manager* narration = Narration_Manager::Instance()) narration->PlayName(character);
}
