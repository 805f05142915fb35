/*
 * Finds the sound and the particle effect once, then repeats the sound by the effect's own timing
 * until StopFX.
 */
#include "flow/FireWorks.h"

#include "content/AudioFX_Manager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/resources/Resources.h"

void FireWorks::Awake() {
    fx = Resources::Load<AudioClip>("Audio_FX/sfx_firework4");
    particle = Owner().GetComponent<ParticleSystem>();
}

void FireWorks::PlayFX() {
    if (!particle) {
        Log::Error("FireWorks on \"" + Owner().Path() + "\" has no particle effect to time its sound by");
        return;
    }
    // One repeating sound per firework, however often the celebration starts it.
    CancelInvoke("InvokePlayFX");
    // A start delay of 0.5 and a duration of 2 give sounds at 0.5, 2.5 and 4.5 seconds. The count
    // starts here, so call PlayFX when the effect starts.
    InvokeRepeating("InvokePlayFX", particle->startDelay, particle->duration, this, &FireWorks::InvokePlayFX);
}

void FireWorks::StopFX() { CancelInvoke("InvokePlayFX"); }

void FireWorks::InvokePlayFX() {
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance()) effects->PlayOneShot(fx, 1);
}
