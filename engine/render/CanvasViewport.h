#pragma once
#include "engine/core/Math.h"

// Where the 1920x1080 canvas (engine/core/Canvas.h) sits on an output of any size: scaled as large
// as it fits, centred, with bars on the sides or at top and bottom.
class CanvasViewport {
public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };

    CanvasViewport(int outputWidth, int outputHeight);

    // Output pixels per canvas unit.
    float Scale() const { return scale; }
    Vec2 Offset() const { return offset; }
    // Screen units (the canvas, y down) to output pixels.
    Affine ScreenToOutput() const { return {scale, 0, 0, scale, offset.x, offset.y}; }
    // Output pixels to screen units.
    Vec2 ToScreen(Vec2 output) const;
    // The canvas area on the output, rounded to whole pixels.
    Rect PixelRect() const;

private:
    float scale = 1;
    Vec2 offset;
};
