#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Image;
class Text;

// A character's speech bubble: a bubble picture with one localized line.
class SpeechBubble : public Component {
public:
    // The bubble picture on this object.
    Image* SpeechBubbleImg();
    // The first label on this object or below it.
    Text* SpeechBubbleText();

protected:
    // Shows the line of `key` in the current language and keeps it following
    // language changes.
    void SetTextKey(std::string_view key);
    // The endless pulse and sway of a bubble that has something to say.
    virtual void Animation();

private:
    Ref<Image> img;
    Ref<Text> text;
};
