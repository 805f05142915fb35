#pragma once
#include <memory>
#include <string>

#include "engine/resources/Texture.h"

// A named region of a texture: a whole picture, or one entry of an atlas.
class Sprite {
public:
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
    };

    std::string name;
    std::shared_ptr<Texture> texture;
    Region region;

    static std::shared_ptr<Sprite> WholeTexture(std::shared_ptr<Texture> texture, std::string name);

    int Width() const { return region.width; }
    int Height() const { return region.height; }
    // Alpha at normalised coordinates inside the region (u right, v down), 0..1.
    float AlphaAt(float u, float v) const;
};
