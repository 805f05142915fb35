#pragma once
#include "engine/figure/SkeletalFigure.h"

// A skeletal figure placed like a point in the world rather than laid out in
// a rectangle: its feet stand on the object's pivot, whatever the size.
class WorldFigure : public SkeletalFigure {
protected:
    Vec2 FigureOrigin() const override { return {}; }
};
