/*
 * Fits the canvas into an output by the smaller of the two size ratios and maps points back by
 * undoing offset and scale; 1280x1024 gives a scale of 2/3 and bars of 152 pixels above and below.
 */
#include "engine/render/CanvasViewport.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Canvas.h"

CanvasViewport::CanvasViewport(int outputWidth, int outputHeight) {
    // At least 1, so the scale stays above zero and ToScreen can divide by it.
    const float width = static_cast<float>(std::max(outputWidth, 1));
    const float height = static_cast<float>(std::max(outputHeight, 1));
    scale = std::min(width / canvasSize.x, height / canvasSize.y);
    offset = {(width - canvasSize.x * scale) / 2, (height - canvasSize.y * scale) / 2};
}

Vec2 CanvasViewport::ToScreen(Vec2 output) const {
    return {(output.x - offset.x) / scale, (output.y - offset.y) / scale};
}

CanvasViewport::Rect CanvasViewport::PixelRect() const {
    // Rounds the edges and takes the size from them, so the area ends exactly on its rounded right
    // and bottom edges.
    const int left = static_cast<int>(std::lround(offset.x));
    const int top = static_cast<int>(std::lround(offset.y));
    const int right = static_cast<int>(std::lround(offset.x + canvasSize.x * scale));
    const int bottom = static_cast<int>(std::lround(offset.y + canvasSize.y * scale));
    return {left, top, right - left, bottom - top};
}
