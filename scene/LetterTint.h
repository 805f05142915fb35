#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Text;

// Draws the letter of the label on its object in that letter's colour,
// whoever changes the letter. The colour goes on the label's tint, so the
// fades and hints that play on its colour still do.
class LetterTint : public Component {
public:
    void Update() override;

private:
    Ref<Text> label;
    std::string shown;
    bool applied = false;
};
