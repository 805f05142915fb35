#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/ImageHeader.h"
#include "engine/resources/Texture.h"

// Decodes PNG and JPEG pictures into RGBA textures. The size in the header is
// checked before decoding, so a hostile picture that claims a huge size is
// refused without spending the memory. Every refusal is a null result and an
// error line in the log.
class ImageDecoder {
public:
    static constexpr std::uint32_t maxSide = 8192;
    static constexpr std::uint64_t maxPixels = 16u * 1024 * 1024;
    // Larger files are refused unread; no picture we accept needs this much.
    static constexpr std::uint64_t maxEncodedBytes = 64u * 1024 * 1024;

    static std::shared_ptr<Texture> DecodeFile(const std::filesystem::path& file);
    // The file's picture checked as DecodeFile checks it, with its pixels
    // deferred (see Texture): they are decoded from the file when first needed.
    static std::shared_ptr<Texture> OpenFile(const std::filesystem::path& file);
    // One rectangle of the file's picture as a picture of its own, deferred
    // as OpenFile's: only that rectangle's pixels are ever held, so one
    // sprite of a large sheet costs its own size. A PNG is read row by row
    // only as far as the rectangle's last row; other pictures are decoded
    // whole and cut. The rectangle must lie inside `sheet`, the file's
    // picture as OpenFile gave it.
    static std::shared_ptr<Texture> OpenRegion(const std::filesystem::path& file, const Texture& sheet, int x, int y,
                                               int width, int height);
    // The rectangle of a picture's bytes, read as OpenRegion reads it; null,
    // with an error line, when the bytes are refused or the rectangle does
    // not lie inside the picture.
    static std::shared_ptr<Texture> DecodeRegion(std::span<const std::uint8_t> bytes, const std::string& name, int x,
                                                 int y, int width, int height);
    // The alpha of that rectangle alone, one byte a pixel, for hit tests: a
    // PNG's rows are read one at a time, so no colours are ever held.
    static bool DecodeRegionAlpha(std::span<const std::uint8_t> bytes, const std::string& name, int x, int y, int width,
                                  int height, std::vector<std::uint8_t>& alpha);
    // `name` names the picture in log lines and becomes the texture's name.
    static std::shared_ptr<Texture> DecodeBytes(std::span<const std::uint8_t> bytes, const std::string& name);

    // Larger pictures are refused as thumbnails before any pixel is decoded.
    static constexpr std::uint64_t maxThumbnailPixels = 4u * 1024 * 1024;
    // A small picture for a slot of fitWidth x fitHeight: decoded, then
    // scaled down (never up) to fit it, so only the slot's pixels stay.
    // Safe on any thread.
    static std::shared_ptr<Texture> DecodeThumbnail(std::span<const std::uint8_t> bytes, const std::string& name,
                                                    int fitWidth, int fitHeight);
    // Whether the header reads and gives a size refused for a thumbnail: a
    // whole file, so fetching it again would bring the same refusal.
    static bool TooLargeForThumbnail(std::span<const std::uint8_t> bytes);

private:
    // A rectangle's pixels, RGBA or (`alphaOnly`) one byte a pixel.
    static std::optional<std::vector<std::uint8_t>> ReadRectangle(std::span<const std::uint8_t> bytes,
                                                                  const std::string& name, int x, int y, int width,
                                                                  int height, bool alphaOnly);
    static Texture::AlphaLoader AlphaFromFile(const std::filesystem::path& file, int x, int y, int width, int height);
    static std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file);
    // The header of a picture we accept, or null after logging why not.
    static std::optional<ImageHeader> Check(std::span<const std::uint8_t> bytes, const std::string& name);
};
