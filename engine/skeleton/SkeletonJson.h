#pragma once
#include <memory>
#include <string>

#include "engine/skeleton/SkeletonData.h"

// Reads our skeleton JSON (FORMAT.md). Checks names, references and values
// as it goes; any fault gives null and one error line naming the figure.
class SkeletonJson {
public:
    static std::shared_ptr<SkeletonData> Read(const std::string& text, const std::string& name,
                                              const SkeletonData::SpriteResolver& resolver);
};
