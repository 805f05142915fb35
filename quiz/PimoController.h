#pragma once
#include <array>
#include <memory>

#include "content/PimoCharacter.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/figure/FigureView.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"

class Block;
class MovingAnswer;

// The mission's guide on the letter blocks: jumps onto each tapped block,
// says its letter, sends a right letter flying into its blank and reacts
// for 2 s; cheers when the quiz is over.
class PimoController : public Component {
public:
    // The enumeration lives with the voices, which name their folders by it.
    using Character = PimoCharacter;

    Character character = Character::PIMO;
    // Set by the template: the body (its object also carries the animation
    // state machine), the landing dust, the shadow and the right/wrong marks.
    Ref<FigureView> skeleton_Pimo;
    Ref<FigureView> skeleton_Dust;
    std::shared_ptr<AudioClip> jump_FX;
    std::shared_ptr<AudioClip> oops_FX;  // the soft "oops" with the sad face of a wrong letter
    Ref<Image> img_Shadow;
    std::array<Ref<Image>, 2> check;

    // True while idle; a tap is taken only then.
    bool animation_end = true;
    // The block it stands on, or is jumping to.
    Ref<Block> CurBlock;

    // Reset at quiz start.
    void SetFields();
    // Stands on a block at once.
    void Set(Block& curblock);
    // Jumps onto a block.
    void Move(Block& block);
    // The end-of-quiz cheer and the praise bubble.
    void MissionCompleteAnimation();

private:
    Ref<MovingAnswer> moveT;
    Ref<Animator> animator_Pimo;
    float adjustHeight = 30;
    RoutineHandle reaction;

    // 1260 units a second, never under 0.35 s.
    static float JumpTime(float distance);
    MovingAnswer* MoveT();
    Animator* Animator_Pimo();
    void Trigger(std::string_view name);
    void PlayMoveAnimation();
    void InvokeJumpEnd();
    void InvokeDustEnd();
    void OnCompleteMoveAnimation();
    void CheckAnimation();
    void PlayMoveDownAnimation();
    Routine ShowCheck(bool check);
    void InvokePlayRightNarration();
    void InvokePlayWrongNarration();
};
