/*
 * Plays the intro figures and calls GameManager::SetMain when the opening is over. PlayAnimation
 * starts each figure and picks one, kept in last, whose completion leads to Change. ShowEnded goes
 * straight to the looping state and calls SetMain itself.
 */
#include "flow/SkAnimation.h"

#include "content/AudioFX_Manager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "flow/GameManager.h"

const std::vector<Ref<SkeletalFigure>>& SkAnimation::Ani_grapic() {
    // The flag, not the size of the list, marks the search as done, so an intro without figures is
    // not searched again. Figures added after the first call are not picked up.
    if (!found) {
        found = true;
        for (SkeletalFigure* figure : Owner().GetComponentsInChildren<SkeletalFigure>())
            ani_grapic.emplace_back(figure);
    }
    return ani_grapic;
}

void SkAnimation::PlayAnimation() {
    last.Reset();
    for (const Ref<SkeletalFigure>& ref : Ani_grapic()) {
        SkeletalFigure* figure = ref.Get();
        if (!figure) continue;
        figure->freeze = false;
        // Each completed cycle starts "loop" again, so it loops without end.
        figure->GetAnimationState().AddCompleteListener(
            Callback<TrackEntry&>(figure, [figure](TrackEntry&) { figure->SetAnimation(1, "loop", true); }));
        // A figure whose data did not load plays nothing and would never end.
        if (figure->SetAnimation(1, "animation", false)) last = figure;
    }
    if (last) {
        changeListener =
            last->GetAnimationState().AddCompleteListener(Callback<TrackEntry&>(this, &SkAnimation::Change));
    } else {
        Log::Error("The intro \"" + Owner().Path() + "\" has no figure to end it; the lobby comes at once");
        if (GameManager* manager = OwnerScene().FindObjectOfType<GameManager>()) manager->SetMain();
    }

    audio_intro = Resources::Load<AudioClip>("Audio_FX/Pimo_gameIntro");
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance()) effects->PlayOneShot(audio_intro, 1);
}

void SkAnimation::ShowEnded() {
    for (const Ref<SkeletalFigure>& ref : Ani_grapic()) {
        SkeletalFigure* figure = ref.Get();
        if (!figure) continue;
        figure->freeze = false;
        figure->SetAnimation(1, "loop", true);
    }
    if (GameManager* manager = OwnerScene().FindObjectOfType<GameManager>()) manager->SetMain();
}

void SkAnimation::Change(TrackEntry&) {
    // Every finished "loop" cycle completes too, so without removing the listener SetMain would
    // run again each time round.
    if (last) last->GetAnimationState().RemoveCompleteListener(changeListener);
    if (GameManager* manager = OwnerScene().FindObjectOfType<GameManager>()) manager->SetMain();
}
