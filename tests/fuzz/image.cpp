// Picture bytes: the header reader and the decoder behind it.
#include <cstdint>
#include <cstdlib>
#include <span>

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
    return 0;
}
