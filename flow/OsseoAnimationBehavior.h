#pragma once
#include <string>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Ref.h"

class SkeletalFigure;
struct TrackEntry;

// Lets a state of an animation state machine play a skeletal animation:
// entering the state starts `animationClip` on the first figure of the
// animated object or its children.
class OsseoAnimationBehavior : public StateMachineBehaviour {
public:
    std::string animationClip;
    int layer = 0;  // the track it plays on
    float timeScale = 1;
    bool loop = false;

    void OnStateEnter(Animator& animator) override;

    SkeletalFigure* Figure() const { return skeletonAnimation.Get(); }
    // The entry last started; valid until its track plays something else.
    TrackEntry* LastEntry() const { return trackEntry; }

private:
    // Found on first entry and kept; looked for again once its object is gone.
    Ref<SkeletalFigure> skeletonAnimation;
    TrackEntry* trackEntry = nullptr;
};
