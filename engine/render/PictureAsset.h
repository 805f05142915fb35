#pragma once
#include <memory>
#include <string>

#include "engine/resources/Sprite.h"

// A single picture file (.png, .jpg or .jpeg) as a sprite covering all of it:
// `Resources::Load<PictureAsset>("Pictures/cat")->sprite`. The sprite is named
// after the file, as an image picked by name expects.
class PictureAsset {
public:
    std::shared_ptr<Sprite> sprite;

    static std::shared_ptr<PictureAsset> LoadResource(const std::string& path);
};
