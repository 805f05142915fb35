// Picture bytes: the header reader and the decoder behind it, whole and a
// rectangle of it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/ImageHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Log::SetEcho(false);
    Log::Clear();
    const std::span<const std::uint8_t> bytes(data, size);
    auto header = ImageHeader::Read(bytes);
    auto texture = ImageDecoder::DecodeBytes(bytes, "fuzz");
    if (texture) {
        // Only what the header promised, and within the limits, is ever decoded.
        if (!header || static_cast<std::uint32_t>(texture->width) != header->width ||
            static_cast<std::uint32_t>(texture->height) != header->height ||
            texture->rgba.size() != std::size_t{header->width} * header->height * 4 ||
            std::uint64_t{header->width} * header->height > ImageDecoder::maxPixels)
            std::abort();
    }
    if (header && header->width > 0 && header->height > 0) {
        // A sprite's own rectangle: the middle of the picture, read row by row.
        const int x = static_cast<int>(header->width / 4), y = static_cast<int>(header->height / 4);
        const int width = std::max(1, static_cast<int>(header->width / 2));
        const int height = std::max(1, static_cast<int>(header->height / 2));
        auto region = ImageDecoder::DecodeRegion(bytes, "fuzz", x, y, width, height);
        if (region && (region->width != width || region->height != height ||
                       region->rgba.size() != static_cast<std::size_t>(width) * height * 4))
            std::abort();
        // Its alpha read alone is the alpha of its pixels.
        std::vector<std::uint8_t> alpha;
        const bool alphaRead = ImageDecoder::DecodeRegionAlpha(bytes, "fuzz", x, y, width, height, alpha);
        if (alphaRead != static_cast<bool>(region)) std::abort();
        if (region)
            for (std::size_t i = 0; i < alpha.size(); ++i)
                if (alpha.size() != static_cast<std::size_t>(width) * height || alpha[i] != region->rgba[i * 4 + 3])
                    std::abort();
        // Equal to the whole picture's rectangle wherever both decode.
        if (region && texture)
            for (int row = 0; row < height; ++row)
                if (std::memcmp(&region->rgba[static_cast<std::size_t>(row) * width * 4],
                                &texture->rgba[(static_cast<std::size_t>(y + row) * texture->width + x) * 4],
                                static_cast<std::size_t>(width) * 4) != 0)
                    std::abort();
    }
    return 0;
}
