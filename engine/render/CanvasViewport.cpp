#include "engine/render/CanvasViewport.h"

#include <algorithm>
#include <cmath>

CanvasViewport::CanvasViewport(int outputWidth, int outputHeight) {
    const float width = static_cast<float>(std::max(outputWidth, 1));
    const float height = static_cast<float>(std::max(outputHeight, 1));
    scale = std::min(width / canvasWidth, height / canvasHeight);
    offset = {(width - canvasWidth * scale) / 2, (height - canvasHeight * scale) / 2};
}

Vec2 CanvasViewport::ToCanvas(Vec2 output) const {
    return {(output.x - offset.x) / scale, (output.y - offset.y) / scale};
}

CanvasViewport::Rect CanvasViewport::PixelRect() const {
    const int left = static_cast<int>(std::lround(offset.x));
    const int top = static_cast<int>(std::lround(offset.y));
    const int right = static_cast<int>(std::lround(offset.x + canvasWidth * scale));
    const int bottom = static_cast<int>(std::lround(offset.y + canvasHeight * scale));
    return {left, top, right - left, bottom - top};
}
