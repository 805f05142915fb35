#pragma once
#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One tappable letter block below the board. It shows a letter (or none,
// under the character), reports every tap to the blocks manager, dips when the
// character takes off or lands, and glows as a hint.
class Block : public Component {
public:
    // Each of the wobble's four turns, in seconds.
    static constexpr float WobbleStep = 0.06f;

    // Set by the template: the visible block that dips, and the hint glow
    // (transparent at rest).
    Ref<Image> blockImg;
    Ref<Image> img_highlight;

    // The label showing the letter: the first text on the block or below it.
    Text* Value();
    // The letter shown; "" for none.
    std::string Letter();
    void SetLetter(const std::string& letter);

    // Binds the block's button and shows `value`.
    void Set(Callback<Block&> onClick, const std::string& value);
    void OnClick_Block();
    // Landing dip.
    void PlayMoveAnimation();
    // Take-off dip.
    void PlayMoveUpAnimation();
    // The glow from its start, fading in and out until ResetColor.
    void Change2HintColor();
    void ResetColor();
    // The soft answer to a refused tap: the stone rocks a little and settles.
    void Wobble();

    void Awake() override;

private:
    Tween colorChangeTW;
    Tween moveTW;
    RoutineHandle wobble;
    Tween wobbleTW;
    Ref<Text> value;
    Callback<Block&> onClick;

    void Dip(float depth);
    Routine WobbleSteps();
};
