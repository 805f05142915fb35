/*
 * Picks a praise key at random, keeps its index for PraiseIndex, and fades the bubble and its text
 * to opaque over half a second.
 */
#include "flow/SpeechBubble_Ending.h"

#include "content/SaveConstData.h"
#include "engine/time/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void SpeechBubble_Ending::ShowSpeechBubble() {
    SetRandomEndingText();
    if (Image* bubble = SpeechBubbleImg()) bubble->ColorTo({1, 1, 1, 1}, 0.5f);
    if (Text* line = SpeechBubbleText()) {
        // Only alpha changes, so the text keeps its authored colour.
        Color opaque = line->color;
        opaque.a = 1;
        line->ColorTo(opaque, 0.5f);
    }
    Animation();
}

void SpeechBubble_Ending::SetRandomEndingText() {
    randIndex = Random::Range(0, static_cast<int>(SaveConstData::key_UI_TextEnding.size()));
    SetTextKey(SaveConstData::key_UI_TextEnding[randIndex]);
}
