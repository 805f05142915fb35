/*
 * Draws a sprite or a plain rectangle and answers where it paints and where it can be pressed.
 * Drawing, the pixel hit test and both area queries go through SpriteArea, so they agree on where
 * the picture lies.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/DrawContext.h"

void Image::SetNativeSize() {
    if (sprite) Transform().size = {static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height())};
}

Image::Area Image::SpriteArea() const {
    const RectTransform& rect = Transform();
    Area area{rect.LocalMin(), rect.LocalMax()};
    if (!preserveAspect || !sprite || sprite->Width() <= 0 || sprite->Height() <= 0) return area;
    Vec2 size = rect.RectSize();
    if (size.x <= 0 || size.y <= 0) return area;
    float spriteRatio = static_cast<float>(sprite->Width()) / sprite->Height();
    Vec2 fitted = size;
    // A square sprite in a 200 by 100 rectangle: 2 > 1, so the width shrinks to 100, and a pivot
    // of 0.5 moves the left edge in by 50.
    if (size.x / size.y > spriteRatio)
        fitted.x = size.y * spriteRatio;
    else
        fitted.y = size.x / spriteRatio;
    // The spare room splits by the pivot, so the pivot keeps its place in the picture.
    area.min = area.min + Vec2{(size.x - fitted.x) * rect.pivot.x, (size.y - fitted.y) * rect.pivot.y};
    area.max = area.min + fitted;
    return area;
}

bool Image::HitTest(Vec2 world) const {
    if (!Graphic::HitTest(world)) return false;
    // Without a threshold, the margins that `preserveAspect` leaves empty catch presses too.
    if (alphaHitTestMinimumThreshold <= 0 || !sprite) return true;
    Area area = SpriteArea();
    Vec2 local = Transform().WorldMatrix().Inverse().Apply(world);
    Vec2 extent = area.max - area.min;
    // Keeps the divisions below from dividing by zero.
    if (extent.x <= 0 || extent.y <= 0) return false;
    // v runs down the picture, local y up.
    float u = (local.x - area.min.x) / extent.x, v = (area.max.y - local.y) / extent.y;
    const float alpha = sprite->AlphaAt(u, v);
    // A picture that failed to load still leaves its control usable: its
    // rectangle takes the press.
    if (sprite->texture && sprite->texture->PixelsLost()) return true;
    return alpha >= alphaHitTestMinimumThreshold;
}

void Image::Draw(DrawContext& context) {
    const Area area = SpriteArea();
    if (sprite)
        context.DrawSprite(*sprite, area.min, area.max, TintedColor());
    else
        context.FillRect(area.min, area.max, TintedColor());
}

bool Image::DrawnArea(Vec2& min, Vec2& max) const {
    const Area area = SpriteArea();
    min = area.min, max = area.max;
    return true;
}

bool Image::OpaqueArea(Vec2& min, Vec2& max) const {
    // A sprite without a texture does not count as opaque; with no sprite, the alpha of the tinted
    // colour alone decides.
    if (TintedColor().a < 1 || (sprite && !(sprite->texture && sprite->texture->opaque))) return false;
    const Area area = SpriteArea();
    min = area.min, max = area.max;
    return true;
}
