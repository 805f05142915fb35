#pragma once
#include <filesystem>

#include "engine/resources/Texture.h"

// Writes textures as PNG files (screenshots, packed atlas sheets).
class ImageWriter {
public:
    // False, with an error line in the log, when the texture is empty or the
    // file cannot be written.
    static bool SavePNG(const Texture& texture, const std::filesystem::path& file);
};
