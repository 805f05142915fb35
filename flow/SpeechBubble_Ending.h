#pragma once
#include "content/PraiseLineSource.h"
#include "flow/SpeechBubble.h"

// The character's praise line at the end of a mission. The line is drawn at
// random; the success voice asks for its index to speak the same line.
class SpeechBubble_Ending : public SpeechBubble, public PraiseLineSource {
public:
    // Authored transparent, the bubble fades in with a random praise line.
    void ShowSpeechBubble() override;

    int PraiseIndex() const override { return randIndex; }

private:
    int randIndex = 0;

    void SetRandomEndingText();
};
