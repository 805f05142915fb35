#pragma once

// Something in the scene that has shown a praise line (the ending speech
// bubble): the success voice speaks the line with the same index.
class PraiseLineSource {
public:
    virtual ~PraiseLineSource() = default;
    // 0..3, an index into SaveConstData::key_UI_TextEnding.
    virtual int PraiseIndex() const = 0;
};
