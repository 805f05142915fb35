#pragma once
#include <memory>

#include "engine/resources/Sprite.h"
#include "engine/ui/Graphic.h"

// A sprite stretched over the rectangle (or fitted inside it with
// `preserveAspect`), tinted with `color`. Without a sprite it is a plain
// rectangle of `color`.
class Image : public Graphic {
public:
    struct Area {
        Vec2 min, max;  // local units, relative to the pivot
    };

    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;
    // 0: the whole rectangle catches presses. Above 0: only where the
    // sprite's alpha is at least this much.
    float alphaHitTestMinimumThreshold = 0;

    // Makes the rectangle the size of the sprite's region.
    void SetNativeSize();
    // Where the sprite is drawn: the rectangle, or with `preserveAspect` the
    // largest part of it with the sprite's proportions, placed by the pivot.
    Area SpriteArea() const;

    void Draw(DrawContext& context) override;
    bool HitTest(Vec2 world) const override;
    bool OpaqueArea(Vec2& min, Vec2& max) const override;
    bool DrawnArea(Vec2& min, Vec2& max) const override;
};
