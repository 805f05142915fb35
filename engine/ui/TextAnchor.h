#pragma once
#include "engine/core/Math.h"

// Where content sits inside a rectangle: text in its label, children in a
// layout group.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The anchor as fractions of the rectangle: x 0 left .. 1 right, y 0 top .. 1 bottom.
inline Vec2 AnchorFraction(TextAnchor anchor) {
    int index = static_cast<int>(anchor);
    return {(index % 3) * 0.5f, (index / 3) * 0.5f};
}
