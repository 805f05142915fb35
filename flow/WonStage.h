#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameObject;

// Clears a won mission's stage for the reward: the letter blocks go down
// out of sight, the board draws back towards the top, and the star to tap
// pulses, so the cheering character and its praise stand in the open.
class WonStage : public Component {
public:
    // Set by the mission template.
    Ref<GameObject> blocks;
    Ref<GameObject> board;
    Ref<GameObject> star;

    static constexpr float StepSeconds = 0.6f;
    static constexpr float BlocksDrop = 700;  // below the bottom edge
    static constexpr float BoardScale = 0.85f;
    static constexpr float BoardRise = 60;
    static constexpr float StarPulse = 1.12f;

    void ClearStage();
};
