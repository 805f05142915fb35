#pragma once
#include "engine/core/Math.h"

// Where the 1920x1080 canvas sits on an output of any size: scaled as large
// as it fits, centred, with bars on the sides or at top and bottom.
class CanvasViewport {
public:
    static constexpr float canvasWidth = 1920;
    static constexpr float canvasHeight = 1080;

    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };

    CanvasViewport(int outputWidth, int outputHeight);

    // Output pixels per canvas unit.
    float Scale() const { return scale; }
    Vec2 Offset() const { return offset; }
    // Canvas units to output pixels.
    Affine CanvasToOutput() const { return {scale, 0, 0, scale, offset.x, offset.y}; }
    Vec2 ToCanvas(Vec2 output) const;
    // The canvas area on the output, rounded to whole pixels.
    Rect PixelRect() const;

private:
    float scale = 1;
    Vec2 offset;
};
