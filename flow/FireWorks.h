#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioClip;
class ParticleSystem;

// The sound of one firework of the celebration, heard with each burst of
// the particle effect on the same object. The effect itself is started by
// whoever runs the celebration.
class FireWorks : public Component {
public:
    void Awake() override;

    // Pops at the effect's start delay, then once per cycle of the effect.
    void PlayFX();
    void StopFX();

private:
    std::shared_ptr<AudioClip> fx;
    Ref<ParticleSystem> particle;

    void InvokePlayFX();
};
