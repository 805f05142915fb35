#pragma once

// Something in the scene that shows the praise line at the end of a mission
// (the ending speech bubble): the cheering character asks it to show one,
// and the success voice speaks the line with the same index. The quiz and
// the voices reach it through this, not through the flow's bubble class.
class PraiseLineSource {
public:
    virtual ~PraiseLineSource() = default;
    // Shows a praise line, picked at random.
    virtual void ShowSpeechBubble() = 0;
    // 0..3, an index into SaveConstData::key_UI_TextEnding.
    virtual int PraiseIndex() const = 0;
};
