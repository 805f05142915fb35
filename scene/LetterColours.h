#pragma once
#include <string_view>

#include "engine/core/Math.h"

// Each letter's own colour, the same for both cases, from
// "Datas/letter-colours" ({"a": "#E53935", …}), so a child can learn a
// letter by its colour too. Anything else keeps the text colour of the game.
class LetterColours {
public:
    static Color Of(std::string_view letter);
};
