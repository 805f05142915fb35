#pragma once
#include <string>

#include "content/PimoCharacter.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/figure/SkeletalFigure.h"

// One of the four large friends standing in the lobby: a tap makes it hop
// and say its name in its own voice. Nothing else in the lobby changes; a
// tap during its hop is let go, so the name is never said over itself.
class LobbyFriend : public Component {
public:
    PimoCharacter character = PimoCharacter::PIMO;
    Ref<SkeletalFigure> figure;  // the figure all four stand in
    std::string hopAnimation;    // its animation of this friend alone

    void OnClick_Friend();

private:
    double hopEnds = 0;
};
