#include "engine/render/ImageHeader.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {
constexpr std::array<std::uint8_t, 8> pngSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

std::uint32_t BigEndian16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 8) | std::uint32_t{bytes[at + 1]};
}

// Start-of-frame markers carry the picture size. C4 (DHT), C8 (reserved) and
// CC (DAC) sit in the same range but are tables, not frames.
bool IsStartOfFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length field.
bool HasNoLength(std::uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }
}  // namespace

std::optional<ImageHeader::Format> ImageHeader::Sniff(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= pngSignature.size() && std::equal(pngSignature.begin(), pngSignature.end(), bytes.begin()))
        return Format::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return Format::Jpeg;
    return std::nullopt;
}

std::optional<ImageHeader> ImageHeader::Read(std::span<const std::uint8_t> bytes) {
    auto format = Sniff(bytes);
    if (!format) return std::nullopt;
    return *format == Format::Png ? ReadPng(bytes) : ReadJpeg(bytes);
}

std::optional<ImageHeader> ImageHeader::ReadPng(std::span<const std::uint8_t> bytes) {
    // The first chunk must be IHDR: length 13, type, width, height.
    constexpr std::size_t ihdrEnd = 8 + 4 + 4 + 4 + 4;
    if (bytes.size() < ihdrEnd) return std::nullopt;
    if (BigEndian32(bytes, 8) != 13) return std::nullopt;
    if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return std::nullopt;
    return ImageHeader{Format::Png, BigEndian32(bytes, 16), BigEndian32(bytes, 20)};
}

std::optional<std::size_t> ImageHeader::PngChunkPastTheEnd(std::span<const std::uint8_t> bytes) {
    // Each chunk: length, type, that many bytes of data, a checksum.
    std::size_t at = pngSignature.size();
    while (bytes.size() >= at + 8) {
        const std::uint64_t length = BigEndian32(bytes, at);
        if (length + 4 > bytes.size() - at - 8) return at;
        if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 8), "IEND"))
            break;
        at += 12 + length;
    }
    return std::nullopt;
}

std::optional<ImageHeader> ImageHeader::ReadJpeg(std::span<const std::uint8_t> bytes) {
    std::size_t at = 2;  // after SOI
    while (at < bytes.size()) {
        if (bytes[at] != 0xFF) return std::nullopt;
        while (at < bytes.size() && bytes[at] == 0xFF) ++at;  // fill bytes
        if (at >= bytes.size()) return std::nullopt;
        std::uint8_t marker = bytes[at++];
        if (HasNoLength(marker)) continue;
        // Image data or the end before any frame header: no size to be had.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return std::nullopt;
        if (at + 2 > bytes.size()) return std::nullopt;
        std::uint32_t length = BigEndian16(bytes, at);
        if (length < 2) return std::nullopt;
        if (IsStartOfFrame(marker)) {
            // length, precision, height, width
            if (length < 7 || at + 7 > bytes.size()) return std::nullopt;
            return ImageHeader{Format::Jpeg, BigEndian16(bytes, at + 5), BigEndian16(bytes, at + 3)};
        }
        at += length;
    }
    return std::nullopt;
}
