#pragma once
#include "engine/core/Component.h"

// Sizes its object to the preferred size of the layout group on the same
// object (its children plus padding), per axis. The rectangle grows and
// shrinks about its pivot, so a list's content wants its pivot at the top.
// The layout group fits it before each placement; FitNow() fits at once.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void FitNow();
};
