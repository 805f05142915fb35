// Thumbnail files in the cache, as a damaged or hostile data folder holds
// them: read with the download cap, then decoded for the more-apps slot.
// Whatever decodes fits the slot and holds its pixels.
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/ImageDecoder.h"
#include "online/OrbenoMoreAppsFilesystem.h"
#include "online/ThumbnailLoader.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {
// The panel's picture slot, and a small one that makes every picture shrink.
constexpr int slots[][2] = {{176, 176}, {7, 3}};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Log::SetEcho(false);
    Log::Clear();
    const std::filesystem::path file = FuzzFolder() / "cached.ima";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto bytes = OrbenoMoreAppsFilesystem::ReadFile(file, ThumbnailLoader::maxBytes);
    if (!bytes) return 0;
    if (bytes->size() != size) std::abort();
    for (const auto& [width, height] : slots) {
        auto texture = ImageDecoder::DecodeThumbnail(*bytes, "cached.ima", width, height);
        if (!texture) continue;
        if (texture->width < 1 || texture->height < 1 || texture->width > width || texture->height > height ||
            static_cast<std::uint64_t>(texture->width) * texture->height > ImageDecoder::maxThumbnailPixels)
            std::abort();
        if (!texture->EnsurePixels()) std::abort();
    }
    return 0;
}
