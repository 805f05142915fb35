/*
 * Recolours the label only when its text differs from the last one tinted.
 */
#include "scene/LetterTint.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "scene/LetterColours.h"

void LetterTint::Update() {
    if (!label) label = Owner().GetComponent<Text>();
    // Without the flag, a label that starts empty would equal shown and go untinted.
    if (!label || (applied && label->GetText() == shown)) return;
    shown = label->GetText();
    applied = true;
    label->SetTint(LetterColours::Of(shown));
}
