/*
 * Carries a right letter from the character to the waiting slot. The caller asks IsRightAnswer,
 * sets the text and then calls Move, whose tween ends in ResetText.
 */
#include "quiz/MovingAnswer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "quiz/Blank_Manager.h"
#include "quiz/Block.h"
#include "quiz/Block_Manager.h"
#include "quiz/PimoController.h"

Text* MovingAnswer::_Text() {
    if (!text) text = Owner().GetComponent<Text>();
    return text.Get();
}

Blank_Manager* MovingAnswer::BlankMng() {
    if (!blankManager) blankManager = OwnerScene().FindObjectOfType<Blank_Manager>();
    return blankManager.Get();
}

ParticleSystem* MovingAnswer::Particle() {
    if (!particle) particle = Owner().GetComponentInChildren<ParticleSystem>(true);
    return particle.Get();
}

void MovingAnswer::SetText(const std::string& letter) {
    if (Text* label = _Text()) label->SetText(letter);
}

Block_Manager* MovingAnswer::BlockMng() {
    if (!blockManager) blockManager = OwnerScene().FindObjectOfType<Block_Manager>();
    return blockManager.Get();
}

bool MovingAnswer::IsRightAnswer(Block& block) {
    Block_Manager* blocks = BlockMng();
    Blank_Manager* blanks = BlankMng();
    // All three must hold; a right tap with no waiting slot counts as not right, which also keeps
    // Move from using a missing slot.
    return blocks && blanks && blanks->curBlank && blocks->LandsRight(block);
}

void MovingAnswer::Move(PimoController& pimo) {
    // The last flight left it away from the character, so each one first returns there.
    Transform().SetWorldPosition(pimo.Transform().WorldPosition());
    if (ParticleSystem* trail = Particle()) trail->Play();
    // IsRightAnswer has just found the blank, so it is there.
    Vec2 target = BlankMng()->curBlank->Transform().WorldPosition();
    Transform().MoveTo(target, 0.5f).OnComplete(this, &MovingAnswer::ResetText);
}

void MovingAnswer::ResetText() {
    SetText("");
    if (ParticleSystem* trail = Particle()) trail->Stop();
    // The slot opens only on arrival, just as the flying text vanishes.
    if (Blank_Manager* blanks = BlankMng()) blanks->OpenBlank();
}
