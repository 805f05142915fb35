/*
 * Runs an endless scale tween from the start and, on a tap, a separate bounce with its sound.
 */
#include "flow/Balloon.h"

#include "content/AudioFX_Manager.h"
#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

#include "engine/core/RectTransform.h"

void Balloon::Start() { Transform().ScaleTo(0.9f, 0.75f).SetLoops(-1, LoopType::Yoyo); }

void Balloon::OnClick_Surprise() {
    // A second bounce would take a height in mid-air as its resting place.
    if (bounce.IsActive()) return;
    bounce = Transform().LocalMoveYTo(Transform().localPosition.y + 80, 0.3f).SetLoops(2, LoopType::Yoyo);
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance())
        effects->PlayOneShot(Resources::Load<AudioClip>("Audio_FX/sfx_jump"), 1);
}
