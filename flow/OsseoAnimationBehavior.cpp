#include "flow/OsseoAnimationBehavior.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/figure/SkeletalFigure.h"
#include "engine/skeleton/TrackEntry.h"

void OsseoAnimationBehavior::OnStateEnter(Animator& animator) {
    if (!skeletonAnimation) skeletonAnimation = animator.Owner().GetComponentInChildren<SkeletalFigure>();
    trackEntry = nullptr;
    if (!skeletonAnimation) return;
    // The state is taken from the figure each time: a rebuilt figure has a new one.
    trackEntry = skeletonAnimation->GetAnimationState().SetAnimation(layer, animationClip, loop);
    if (trackEntry) trackEntry->timeScale = timeScale;
}
