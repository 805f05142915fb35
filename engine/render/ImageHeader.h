#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Format and size of a PNG or JPEG, read from its first bytes so that a
// picture can be judged before any pixel memory is spent on it.
class ImageHeader {
public:
    enum class Format { Png, Jpeg };

    Format format = Format::Png;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    // The format from the magic bytes; null for anything but PNG and JPEG.
    static std::optional<Format> Sniff(std::span<const std::uint8_t> bytes);
    // Null when the format is unknown or the header is cut short or damaged.
    static std::optional<ImageHeader> Read(std::span<const std::uint8_t> bytes);
    // Where the first chunk of a PNG starts that claims more bytes than follow
    // it, before the end chunk; null when every chunk fits. libpng sets aside
    // the room a text chunk claims before it reads the chunk: up to 2 GB for
    // a chunk header in a file of a hundred bytes.
    static std::optional<std::size_t> PngChunkPastTheEnd(std::span<const std::uint8_t> bytes);

private:
    static std::optional<ImageHeader> ReadPng(std::span<const std::uint8_t> bytes);
    static std::optional<ImageHeader> ReadJpeg(std::span<const std::uint8_t> bytes);
};
