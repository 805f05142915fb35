/*
 * Draws a texture, or a plain colour without one, over the whole rectangle and reports that same
 * rectangle as its drawn area. It is reported as opaque only at full alpha and with no see-through
 * texture.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/DrawContext.h"

void RawImage::Draw(DrawContext& context) {
    const RectTransform& rect = Transform();
    if (texture)
        context.DrawTexture(texture, rect.LocalMin(), rect.LocalMax(), TintedColor());
    else
        context.FillRect(rect.LocalMin(), rect.LocalMax(), TintedColor());
}

bool RawImage::DrawnArea(Vec2& min, Vec2& max) const {
    min = Transform().LocalMin(), max = Transform().LocalMax();
    return true;
}

bool RawImage::OpaqueArea(Vec2& min, Vec2& max) const {
    if (TintedColor().a < 1 || (texture && !texture->opaque)) return false;
    min = Transform().LocalMin(), max = Transform().LocalMax();
    return true;
}
