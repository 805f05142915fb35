/*
 * Reads a whole text file into memory, logging one error line and returning null when it is
 * missing or cannot be opened.
 */
#include "engine/resources/TextAsset.h"

#include <fstream>
#include <sstream>

#include "engine/resources/Resources.h"

std::shared_ptr<TextAsset> TextAsset::LoadResource(const std::string& path) {
    auto file = Resources::FindFile(path, {".csv", ".txt", ".json"});
    if (!file) {
        Resources::LogFailedLoad("text", path);
        return nullptr;
    }
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Resources::LogFailedLoad("text", path, "unreadable");
        return nullptr;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    auto asset = std::make_shared<TextAsset>();
    asset->text = bytes.str();
    return asset;
}
