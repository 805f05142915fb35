/*
 * Starts the stage-clearing tweens side by side, skipping whichever of the three objects is not
 * set.
 */
#include "flow/WonStage.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

void WonStage::ClearStage() {
    if (GameObject* stones = blocks.Get()) {
        RectTransform& rect = stones->Transform();
        // Relative to the present position: blocks at y 100 head for -600.
        rect.LocalMoveYTo(rect.localPosition.y - BlocksDrop, StepSeconds);
    }
    if (GameObject* card = board.Get()) {
        RectTransform& rect = card->Transform();
        rect.ScaleTo(BoardScale, StepSeconds);
        rect.LocalMoveYTo(rect.localPosition.y + BoardRise, StepSeconds);
    }
    if (GameObject* target = star.Get()) target->Transform().ScaleTo(StarPulse, 0.5f).SetLoops(-1, LoopType::Yoyo);
}
