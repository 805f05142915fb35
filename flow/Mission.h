#pragma once
#include <memory>

#include "engine/core/Component.h"

class AudioClip;

// The root of a placed mission: its music, and the panel that fills "Ingame".
class Mission : public Component {
public:
    std::shared_ptr<AudioClip> bgm;

    const std::shared_ptr<AudioClip>& BGM() const { return bgm; }
    // The mission covers its parent's rectangle.
    void FitPanelSize();
};
