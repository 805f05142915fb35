/*
 * Finds a picture file by resource path and wraps its texture in one full-size sprite, giving null
 * when the file is missing or refused.
 */
#include "engine/render/PictureAsset.h"

#include <filesystem>

#include "engine/render/ImageDecoder.h"
#include "engine/resources/Resources.h"

std::shared_ptr<PictureAsset> PictureAsset::LoadResource(const std::string& path) {
    auto file = Resources::FindFile(path, {".png", ".jpg", ".jpeg"});
    if (!file) {
        Resources::LogFailedLoad("picture", path);
        return nullptr;
    }
    auto texture = ImageDecoder::OpenFile(*file);  // decoded once drawn; says why it refuses one
    if (!texture) return nullptr;
    // The texture keeps the whole path, the sprite only its last part: "cat" for "Pictures/cat".
    texture->name = path;
    auto asset = std::make_shared<PictureAsset>();
    asset->sprite = Sprite::WholeTexture(std::move(texture), std::filesystem::path(path).filename().string());
    return asset;
}
