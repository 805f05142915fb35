/*
 * Reads a JSON index, opens the sheet it names and builds a sprite for each valid region. An
 * unusable index or sheet fails the whole load with null, while a bad region costs only its own
 * sprite. Once loaded, the sprite map is only read; the set of names reported missing is what
 * still changes, under a mutex.
 */
#include "engine/render/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/ImageDecoder.h"
#include "engine/resources/Resources.h"

namespace {
// The index may only name a file beside it, never steer the load elsewhere.
bool IsPlainFileName(const std::string& name) {
    std::filesystem::path path(name);
    // A name equal to its own last part has no folder in it: "Lobby.png" passes and
    // "art/Lobby.png" does not. "." and ".." would pass that test too, so they are ruled out by
    // name.
    return !name.empty() && path.filename() == path && name != "." && name != "..";
}

bool ReadRegion(const nlohmann::json& entry, const Texture& sheet, Sprite::Region& region) {
    if (!entry.is_object()) return false;
    for (const char* key : {"x", "y", "w", "h"})
        if (!entry.contains(key) || !entry[key].is_number_integer()) return false;
    const long long x = entry["x"], y = entry["y"], w = entry["w"], h = entry["h"];
    // The size is checked before the position, so the subtraction cannot go below zero, and no sum
    // x + w is formed that could overflow. On a sheet 64 wide, a w of 32 allows x up to 32.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || w > sheet.width || h > sheet.height || x > sheet.width - w ||
        y > sheet.height - h)
        return false;
    region = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
    return true;
}
}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadResource(const std::string& path) {
    auto indexFile = Resources::FindFile(path, {".json"});
    if (!indexFile) {
        Resources::LogFailedLoad("atlas", path);
        return nullptr;
    }
    std::ifstream in(*indexFile, std::ios::binary);
    // The last argument turns exceptions off, so broken JSON arrives as a discarded value and is
    // logged below.
    nlohmann::json index = nlohmann::json::parse(in, nullptr, false);
    if (index.is_discarded() || !index.is_object() || !index.contains("image") || !index["image"].is_string() ||
        !index.contains("sprites") || !index["sprites"].is_object()) {
        Log::Error("Atlas index unreadable: " + indexFile->string());
        return nullptr;
    }
    const std::string image = index["image"];
    if (!IsPlainFileName(image)) {
        Log::Error("Atlas image must be a file beside its index: " + indexFile->string());
        return nullptr;
    }
    const std::filesystem::path sheetFile = indexFile->parent_path() / image;
    auto sheet = ImageDecoder::OpenFile(sheetFile);  // decoded once drawn
    if (!sheet) return nullptr;
    sheet->name = path;
    const bool separate = index.contains("separate") && index["separate"] == true;

    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->path = path;
    for (const auto& [name, entry] : index["sprites"].items()) {
        Sprite::Region region;
        if (!ReadRegion(entry, *sheet, region)) {
            Log::Error("Atlas sprite skipped, region outside the sheet or malformed: " + path + "/" + name);
            continue;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        if (separate) {
            sprite->texture =
                ImageDecoder::OpenRegion(sheetFile, *sheet, region.x, region.y, region.width, region.height);
            sprite->texture->name = path + "/" + name;
            // This texture holds the region alone, so the sprite starts at 0, 0 instead of its
            // place on the sheet.
            sprite->region = {0, 0, region.width, region.height};
        } else {
            sprite->texture = sheet;
            sprite->region = region;
        }
        atlas->sprites.emplace(name, std::move(sprite));
    }
    return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    auto found = sprites.find(name);
    if (found != sprites.end()) return found->second;
    // The lock covers only names not found, so successful lookups never wait. insert reports true
    // just for a name new to the set, which limits the log to one line per name.
    std::lock_guard lock(missingMutex);
    if (missingReported.insert(name).second) Resources::LogFailedLoad("picture", path + "/" + name);
    return nullptr;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    names.reserve(sprites.size());
    // The map iterates in key order, which is what sorts the names.
    for (const auto& entry : sprites) names.push_back(entry.first);
    return names;
}
