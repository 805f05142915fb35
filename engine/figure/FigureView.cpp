/*
 * Averages the rectangle's local edges, so the origin follows the rectangle itself.
 */
#include "engine/figure/FigureView.h"

#include "engine/core/RectTransform.h"

Vec2 FigureView::FigureOrigin() const {
    const RectTransform& rect = Transform();
    return {(rect.LocalMin().x + rect.LocalMax().x) / 2, rect.LocalMin().y};
}
