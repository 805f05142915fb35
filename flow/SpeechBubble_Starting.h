#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "flow/SpeechBubble.h"

class AudioSource;
class Button;

// The launcher dialogue of a mission: two spoken lines, a next button, and
// an end action run once when the dialogue is over.
class SpeechBubble_Starting : public SpeechBubble {
public:
    Ref<Button> button_next;
    Ref<AudioSource> audioSource;  // may be absent: the dialogue is then silent

    void Set(int number, std::function<void()> callback_end);
    // Bound to button_next, and run by a timed call after the first line.
    void ShowNextDialog();
    // The launcher closes: silence, stop the pulse and the pending next line.
    void Remove();

    int Index() const { return index; }

private:
    int index = 0;
    bool dialogEnd = false;
    Tween moveTw;
    std::function<void()> callback;

    void ShowSpeechBubble(int number);
    void EndDialog();
    // Starts line `count`'s voice after `delay`; returns how long the line stays.
    float PlayAudio(int count, float delay);
};
