#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/figure/SkeletalFigure.h"
#include "engine/skeleton/TrackEntry.h"

// The intro over the lobby: each figure plays "animation" once, then "loop"
// without end, with the intro sound. When the last figure's opening ends,
// the lobby comes alive; a figure whose data failed to load is passed over,
// and with none left the lobby comes at once.
class SkAnimation : public Component {
public:
    void PlayAnimation();
    // The intro as it is once over, without its sound: every figure in
    // "loop", the lobby alive. For a game that starts in a mission.
    void ShowEnded();

    // The figures on the intro object and its active children, found once.
    const std::vector<Ref<SkeletalFigure>>& Ani_grapic();

private:
    std::vector<Ref<SkeletalFigure>> ani_grapic;
    bool found = false;
    std::shared_ptr<AudioClip> audio_intro;
    Ref<SkeletalFigure> last;
    int changeListener = 0;

    void Change(TrackEntry& entry);
};
