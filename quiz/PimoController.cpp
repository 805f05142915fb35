/*
 * Takes the character from block to block and plays its reaction to each landing. Move starts the
 * jump, the end of its tween calls OnCompleteMoveAnimation, and that speaks the letter, checks the
 * answer and starts ShowCheck. `animation_end` stays false through this whole chain, until
 * ShowCheck sets it 2 s after the landing.
 */
#include "quiz/PimoController.h"

#include <algorithm>

#include "content/AudioFX_Manager.h"
#include "content/Narration_Manager.h"
#include "content/PraiseLineSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "quiz/Block.h"
#include "quiz/MovingAnswer.h"

// 630 units take 0.5 s; 252 units would take 0.2 s and are raised to 0.35 s.
float PimoController::JumpTime(float distance) { return std::max(distance / 630.0f * 0.5f, 0.35f); }

MovingAnswer* PimoController::MoveT() {
    if (!moveT) moveT = Owner().GetComponentInChildren<MovingAnswer>(true);
    return moveT.Get();
}

Animator* PimoController::Animator_Pimo() {
    if (!animator_Pimo && skeleton_Pimo) animator_Pimo = skeleton_Pimo->Owner().GetComponent<Animator>();
    return animator_Pimo.Get();
}

void PimoController::Trigger(std::string_view name) {
    if (Animator* animator = Animator_Pimo()) animator->SetTrigger(name);
}

void PimoController::SetFields() {
    animation_end = true;
    if (skeleton_Dust) {
        skeleton_Dust->SetAnimation(1, "dust_effect", false);
        // The dust is set to its beginning and held there until InvokeJumpEnd lets it run.
        skeleton_Dust->freeze = true;
    }
    for (const Ref<Image>& mark : check)
        if (mark) mark->SetEnabled(false);
}

void PimoController::Set(Block& curblock) {
    adjustHeight = 30;
    CurBlock = curblock;
    Transform().SetWorldPosition(curblock.Transform().WorldPosition() + Vec2{0, adjustHeight});
}

void PimoController::Move(Block& block) {
    animation_end = false;
    Trigger("Jump_Start");
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance()) effects->PlayOneShot(jump_FX, 0.3f);
    // The old block dips before CurBlock changes; in a jump in place the same block dips at
    // take-off and at landing.
    if (CurBlock) CurBlock->PlayMoveUpAnimation();
    CurBlock = block;
    PlayMoveAnimation();
}

void PimoController::PlayMoveAnimation() {
    Vec2 target = CurBlock->Transform().WorldPosition() + Vec2{0, adjustHeight};
    float jump = JumpTime((target - Transform().WorldPosition()).Length());
    // The body rises and falls in local space while the whole object travels to the target, and
    // together they make the arc. A 0.5 s jump has 0.25 s up and 0.25 s down.
    if (skeleton_Pimo) skeleton_Pimo->Transform().LocalMoveYTo(200, jump / 2).SetLoops(2, LoopType::Yoyo);
    if (img_Shadow) img_Shadow->Transform().ScaleTo(0.5f, jump / 2).SetLoops(2, LoopType::Yoyo);
    Transform().MoveTo(target, jump).OnComplete(this, &PimoController::OnCompleteMoveAnimation);
    // The landing pose and the dust start halfway, at the top of the arc, before the feet arrive.
    Invoke("InvokeJumpEnd", jump / 2, this, &PimoController::InvokeJumpEnd);
}

void PimoController::InvokeJumpEnd() {
    Trigger("Jump_End");
    if (skeleton_Dust) skeleton_Dust->freeze = false;
    Invoke("InvokeDustEnd", 1.0f, this, &PimoController::InvokeDustEnd);
}

void PimoController::InvokeDustEnd() {
    if (!skeleton_Dust) return;
    skeleton_Dust->SetAnimation(1, "dust_effect", false);
    skeleton_Dust->freeze = true;
}

void PimoController::OnCompleteMoveAnimation() {
    if (skeleton_Dust) skeleton_Dust->Owner().SetActive(true);
    if (Narration_Manager* narration = Narration_Manager::Instance())
        narration->PlayAlphabetTTS(character, CurBlock->Letter());
    CheckAnimation();
    PlayMoveDownAnimation();
}

void PimoController::CheckAnimation() {
    MovingAnswer* flying = MoveT();
    bool right = flying && flying->IsRightAnswer(*CurBlock);
    if (right) {
        // Copied to the flying text before the block is emptied, so the letter seems to leave the
        // stone.
        flying->SetText(CurBlock->Letter());
        CurBlock->SetLetter("");
        flying->Move(*this);
    }
    // An earlier reaction still waiting would hide the new mark and set `animation_end` too soon.
    if (reaction.IsRunning()) StopRoutine(reaction);
    reaction = StartRoutine(ShowCheck(right));
}

void PimoController::PlayMoveDownAnimation() {
    CurBlock->PlayMoveAnimation();
    // Goes 30 down and back in the same 0.15 s as the block's landing dip, so the character stays
    // on the stone.
    Transform().MoveTo(Transform().WorldPosition() + Vec2{0, -30}, 0.075f).SetLoops(2, LoopType::Yoyo);
}

Routine PimoController::ShowCheck(bool right) {
    if (right) {
        Trigger("Joy_Start");
        Invoke("InvokePlayRightNarration", 1.0f, this, &PimoController::InvokePlayRightNarration);
    } else {
        Trigger("Sad_Start");
        if (AudioFX_Manager* effects = AudioFX_Manager::Instance()) effects->PlayOneShot(oops_FX, 1);
        Invoke("InvokePlayWrongNarration", 1.0f, this, &PimoController::InvokePlayWrongNarration);
    }
    // Entry 0 is the mark for right, entry 1 the one for wrong.
    if (Image* mark = check[right ? 0 : 1].Get()) mark->SetEnabled(true);
    co_await Wait(2.0);
    Trigger("Emotion_End");
    for (const Ref<Image>& mark : check)
        if (mark) mark->SetEnabled(false);
    // Taps are open again from here, although the spoken comment, started 1 s earlier, may still
    // be sounding.
    animation_end = true;
}

void PimoController::InvokePlayRightNarration() {
    if (Narration_Manager* narration = Narration_Manager::Instance()) narration->PlayCheckNarration(character, "Right");
}

void PimoController::InvokePlayWrongNarration() {
    if (Narration_Manager* narration = Narration_Manager::Instance()) narration->PlayCheckNarration(character, "Wrong");
}

void PimoController::MissionCompleteAnimation() {
    Trigger("Cheer");
    // The character leaves its block for good, and a shadow a third of its
    // grown size would only mark the empty stone.
    if (img_Shadow) img_Shadow->SetEnabled(false);
    // Without this object the character cheers where it stands.
    if (GameObject* touch = OwnerScene().Find("Text_Touch")) {
        Vec2 p = touch->Transform().WorldPosition();
        Transform().MoveTo({p.x, p.y + 150}, 0.5f);
    }
    if (skeleton_Pimo) {
        RectTransform& body = skeleton_Pimo->Transform();
        // Multiplies the present scale, so a second call would make it nine times as large; the
        // `ended` flag in Quiz::EndQuiz keeps it to one.
        body.ScaleTo(body.localScale * 3, 1.0f);
    }
    if (auto* bubble = OwnerScene().FindObjectOfType<PraiseLineSource>()) bubble->ShowSpeechBubble();
}
