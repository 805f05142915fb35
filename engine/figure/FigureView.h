#pragma once
#include "engine/figure/SkeletalFigure.h"

// A skeletal figure laid out by its rectangle: it stands with its feet on
// the middle of the rectangle's bottom edge, so a 300-unit character fits a
// rect 300 high whatever the pivot. One figure unit is one canvas unit times
// `figureScale`.
class FigureView : public SkeletalFigure {
protected:
    Vec2 FigureOrigin() const override;
};
