#pragma once
#include <memory>

#include "engine/resources/Texture.h"
#include "engine/ui/Graphic.h"

// A whole texture stretched over the rectangle, for pictures made at run
// time (downloaded thumbnails). Without a texture it is a plain rectangle.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;

    void Draw(DrawContext& context) override;
    bool OpaqueArea(Vec2& min, Vec2& max) const override;
    bool DrawnArea(Vec2& min, Vec2& max) const override;
};
