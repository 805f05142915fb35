/*
 * Turns PNG and JPEG bytes into RGBA textures, whole, as a rectangle or as a thumbnail, or into
 * alpha alone, and logs why when it refuses. Check runs before pixels are decoded and limits the
 * sizes the later allocations use. PNGs go through libpng and JPEGs through SDL_image;
 * ReadRectangle reads simple PNGs row by row and cuts the rest out of a whole decode. OpenFile and
 * OpenRegion return textures whose pixels come later, from callbacks that read the file again.
 */
#include "engine/render/ImageDecoder.h"

#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SdlSurface.h"

namespace {
// SDL_image would start its codecs lazily on first use; doing it once here
// keeps that off the path of two threads decoding at the same time.
void InitCodecsOnce() {
    // A local static is initialised by one thread while others wait, so no thread passes this
    // point before IMG_Init has returned.
    static const bool initialised = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)initialised;
}

void Refuse(const std::string& name, const std::string& why) { Log::Error("Image refused: " + name + ": " + why); }

// A PNG goes to libpng only when each of its chunks fits in the bytes.
bool ChunksFit(std::span<const std::uint8_t> bytes, const std::string& name) {
    auto at = ImageHeader::PngChunkPastTheEnd(bytes);
    if (at) Refuse(name, "cannot decode: the chunk at byte " + std::to_string(*at) + " claims more bytes than follow");
    return !at;
}

// libpng writes the rows straight into the texture: SDL_image would first
// decode into a picture of its own, a second whole copy at the moment the
// memory peaks. Palettes, transparent colours, grey and 16-bit samples all
// come out as 8-bit RGBA.
std::shared_ptr<Texture> DecodePng(std::span<const std::uint8_t> bytes, const ImageHeader& header,
                                   const std::string& name) {
    if (!ChunksFit(bytes, name)) return nullptr;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        Refuse(name, std::string("cannot decode: ") + image.message);
        return nullptr;
    }
    // Tested before the texture is allocated, since the limits in Check were applied to the
    // header's numbers.
    if (image.width != header.width || image.height != header.height) {
        // A successful begin leaves libpng holding memory that the finish call would free; leaving
        // early, it must be freed here.
        png_image_free(&image);
        Refuse(name, "decoded size differs from the header's " + std::to_string(header.width) + "x" +
                         std::to_string(header.height));
        return nullptr;
    }
    // Set after the begin call, which fills in the file's own format; from here libpng converts to
    // 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    auto texture = std::make_shared<Texture>(static_cast<int>(image.width), static_cast<int>(image.height));
    texture->name = name;
    if (!png_image_finish_read(&image, nullptr, texture->rgba.data(), 0, nullptr)) {
        Refuse(name, std::string("cannot decode: ") + image.message);
        return nullptr;
    }
    return texture;
}
// Where a row-by-row PNG read takes its bytes from, and the reason it stopped.
struct PngSource {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::string error;
    // Pictures the row reader leaves to the whole picture's decode, which
    // alone converts them (interlaced, 16-bit, palettes, grey, their own gamma).
    bool leftWhole = false;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length) {
    auto& source = *static_cast<PngSource*>(png_get_io_ptr(png));
    // `at` never exceeds the size, so this subtraction cannot wrap, while at + length could.
    // png_error does not return, so the copy runs only when enough bytes remain.
    if (length > source.bytes.size() - source.at) png_error(png, "the data is cut short");
    std::memcpy(out, source.bytes.data() + source.at, length);
    source.at += length;
}

// libpng's error handler, which must not return: the text is saved in the PngSource, which
// outlives the jump, and control goes back to the setjmp in ReadPngRegion, which frees the structs
// and returns false.
void StopPngRead(png_structp png, png_const_charp message) {
    static_cast<PngSource*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

// Reads an 8-bit RGB or RGBA PNG's rows down to the rectangle's last,
// copying the rectangle's pixels as RGBA (what the whole picture's decode
// gives) into `out`, `width` x `height` x 4 bytes; `row` holds one
// row of the picture. Nothing here may need a destructor: an error returns
// through longjmp.
// `alphaOnly` copies one byte a pixel, its alpha, for hit tests.
bool ReadPngRegion(PngSource& source, int x, int y, int width, int height, bool alphaOnly, std::uint8_t* out,
                   std::vector<std::uint8_t>& row) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, StopPngRead, IgnorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        source.error = "out of memory";
        return false;
    }
    // Zero the first time through; a later png_error comes back here with 1. It must stand before
    // the reading calls below, since their errors jump to it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, ReadPngBytes);
    png_read_info(png, info);
    const int colours = png_get_color_type(png, info);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || png_get_bit_depth(png, info) != 8 ||
        (colours != PNG_COLOR_TYPE_RGB_ALPHA && colours != PNG_COLOR_TYPE_RGB) ||
        png_get_valid(png, info, PNG_INFO_gAMA | PNG_INFO_tRNS | PNG_INFO_iCCP)) {
        // Not a failure: the flag tells ReadRectangle to decode the whole picture, and png_error
        // merely serves as the way out through the cleanup. No row has been copied yet.
        source.leftWhole = true;
        png_error(png, "left to the whole decode");
    }
    // RGB rows gain a fourth byte of 255 and RGBA rows pass unchanged, so both come out as 4 bytes
    // a pixel.
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    if (png_get_image_width(png, info) < static_cast<png_uint_32>(x + width) ||
        png_get_image_height(png, info) < static_cast<png_uint_32>(y + height))
        png_error(png, "the rectangle lies outside the picture");
    // Applies the transformation asked for above, so the row size read next counts the added
    // alpha: an RGB picture 100 wide gives 400 bytes, not 300.
    png_read_update_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes != static_cast<std::size_t>(png_get_image_width(png, info)) * 4) png_error(png, "not 8-bit RGBA");
    row.resize(rowBytes);
    // PNG rows can only be unpacked in order, so those above the rectangle are read and dropped.
    // For y 100 and height 20, 120 rows are read, 100 to 119 are kept, and damage further down can
    // go unnoticed.
    for (int line = 0; line < y + height; ++line) {
        png_read_row(png, row.data(), nullptr);
        if (line < y) continue;
        const std::uint8_t* from = row.data() + static_cast<std::size_t>(x) * 4;
        if (alphaOnly) {
            std::uint8_t* to = out + static_cast<std::size_t>(line - y) * width;
            for (int i = 0; i < width; ++i) to[i] = from[i * 4 + 3];
        } else {
            std::memcpy(out + static_cast<std::size_t>(line - y) * width * 4, from,
                        static_cast<std::size_t>(width) * 4);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Each output pixel is the mean of the source pixels under it, weighted by
// their alpha, so see-through pixels lend no colour to the edges.
std::shared_ptr<Texture> ShrinkToFit(const Texture& source, int fitWidth, int fitHeight) {
    // The 1.0 keeps pictures from being enlarged. An 800x400 source fitted into 200x200 gives
    // min(1, 0.25, 0.5), so 200x100; null tells the caller that the source already fits.
    const double scale =
        std::min({1.0, static_cast<double>(fitWidth) / source.width, static_cast<double>(fitHeight) / source.height});
    if (scale >= 1.0) return nullptr;
    const int width = std::max(1, static_cast<int>(source.width * scale));
    const int height = std::max(1, static_cast<int>(source.height * scale));
    auto target = std::make_shared<Texture>(width, height);
    target->name = source.name;
    target->opaque = source.opaque;
    for (int y = 0; y < height; ++y) {
        // Source rows y0 up to but not including y1 feed this output row, and each span starts
        // where the last ended: 10 rows into 4 give 0-2, 2-5, 5-7 and 7-10. The 64-bit product
        // avoids overflow.
        const int y0 = static_cast<int>(static_cast<long long>(y) * source.height / height);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * source.height / height));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * source.width / width);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * source.width / width));
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* pixel = &source.rgba[(static_cast<std::size_t>(sy) * source.width + x0) * 4];
                for (int sx = x0; sx < x1; ++sx, pixel += 4) {
                    // An opaque red beside a fully transparent green gives red 255 * 255 / 255 =
                    // 255 and green 0, with alpha 255 / 2 = 127.
                    for (int c = 0; c < 3; ++c) sum[c] += std::uint64_t{pixel[c]} * pixel[3];
                    sum[3] += pixel[3];
                }
            }
            std::uint8_t* out = &target->rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            const std::uint64_t count = static_cast<std::uint64_t>(y1 - y0) * (x1 - x0);
            // With no alpha at all there is nothing to divide by, and the pixel becomes
            // transparent black.
            for (int c = 0; c < 3; ++c) out[c] = sum[3] ? static_cast<std::uint8_t>(sum[c] / sum[3]) : 0;
            out[3] = static_cast<std::uint8_t>(sum[3] / count);
        }
    }
    return target;
}
}  // namespace

std::optional<std::vector<std::uint8_t>> ImageDecoder::ReadFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        Refuse(name, "cannot read the file");
        return std::nullopt;
    }
    if (size > maxEncodedBytes) {
        Refuse(name, "the file is too large");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size);
    std::ifstream in(file, std::ios::binary);
    // A file that shrank since its size was taken reads short, which sets the stream's fail state
    // and is refused too.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        Refuse(name, "cannot read the file");
        return std::nullopt;
    }
    return bytes;
}

std::shared_ptr<Texture> ImageDecoder::DecodeFile(const std::filesystem::path& file) {
    auto bytes = ReadFile(file);
    return bytes ? DecodeBytes(*bytes, file.string()) : nullptr;
}

Texture::AlphaLoader ImageDecoder::AlphaFromFile(const std::filesystem::path& file, int x, int y, int width,
                                                 int height) {
    // Captures by value, since the loader runs after this call has returned. Each run reads the
    // file again and leaves `alpha` untouched when it fails.
    return [=](std::vector<std::uint8_t>& alpha) {
        auto bytes = ReadFile(file);
        return bytes && DecodeRegionAlpha(*bytes, file.string(), x, y, width, height, alpha);
    };
}

// Reads the file to check its header but decodes nothing; the bytes are dropped on return, and the
// loader reads them again when pixels are wanted.
std::shared_ptr<Texture> ImageDecoder::OpenFile(const std::filesystem::path& file) {
    auto bytes = ReadFile(file);
    if (!bytes) return nullptr;
    auto header = Check(*bytes, file.string());
    if (!header) return nullptr;
    const int width = static_cast<int>(header->width), height = static_cast<int>(header->height);
    auto texture =
        Texture::Deferred(width, height, file.string(), [file, width, height](std::vector<std::uint8_t>& rgba) {
            auto decoded = DecodeFile(file);  // logs why, should the file have changed since
            // The texture already reports the old size, so pixels of another size would not fit
            // it.
            if (!decoded || decoded->width != width || decoded->height != height) {
                if (decoded) Refuse(file.string(), "its size changed after it was opened");
                return false;
            }
            rgba = std::move(decoded->rgba);
            return true;
        });
    texture->opaque = header->format == ImageHeader::Format::Jpeg;  // JPEG has no alpha
    texture->SetAlphaLoader(AlphaFromFile(file, 0, 0, width, height));
    return texture;
}

std::shared_ptr<Texture> ImageDecoder::OpenRegion(const std::filesystem::path& file, const Texture& sheet, int x, int y,
                                                  int width, int height) {
    const std::string name = file.string();
    // Copied out so that the loader captures two numbers and not the sheet itself, pixels and all.
    const int sheetWidth = sheet.width, sheetHeight = sheet.height;
    auto texture = Texture::Deferred(width, height, name, [=](std::vector<std::uint8_t>& rgba) {
        auto bytes = ReadFile(file);
        if (!bytes) return false;
        auto header = ImageHeader::Read(*bytes);
        // The rectangle was given for a sheet of this size, so on another it could cut out the
        // wrong pixels. An unreadable header passes on to DecodeRegion, whose Check logs the
        // reason.
        if (header && (header->width != static_cast<std::uint32_t>(sheetWidth) ||
                       header->height != static_cast<std::uint32_t>(sheetHeight))) {
            Refuse(name, "its size changed after it was opened");
            return false;
        }
        auto region = DecodeRegion(*bytes, name, x, y, width, height);
        if (!region) return false;
        rgba = std::move(region->rgba);
        return true;
    });
    texture->opaque = sheet.opaque;
    texture->SetAlphaLoader(AlphaFromFile(file, x, y, width, height));
    return texture;
}

// Shared by the pixel and alpha paths: tries the row reader for a PNG, and cuts the rectangle from
// a whole decode for a JPEG or a PNG the row reader leaves. A damaged PNG is refused without a
// second try.
std::optional<std::vector<std::uint8_t>> ImageDecoder::ReadRectangle(std::span<const std::uint8_t> bytes,
                                                                     const std::string& name, int x, int y, int width,
                                                                     int height, bool alphaOnly) {
    auto header = Check(bytes, name);
    if (!header) return std::nullopt;
    // Subtracting in 64 bits avoids overflow in x + width. In a picture 100 wide, a width of 30
    // allows x up to 70; a width of 120 gives -20, which refuses every x from 0 up.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > static_cast<long long>(header->width) - width ||
        y > static_cast<long long>(header->height) - height) {
        Refuse(name, "the rectangle lies outside the picture");
        return std::nullopt;
    }
    const int channels = alphaOnly ? 1 : 4;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * channels, 0);
    if (header->format == ImageHeader::Format::Png) {
        if (!ChunksFit(bytes, name)) return std::nullopt;
        PngSource source{bytes, 0, {}, false};
        std::vector<std::uint8_t> row;
        if (ReadPngRegion(source, x, y, width, height, alphaOnly, out.data(), row)) return out;
        if (!source.leftWhole) {
            Refuse(name, "cannot decode: " + source.error);
            return std::nullopt;
        }
    }
    auto whole = DecodeBytes(bytes, name);
    if (!whole) return std::nullopt;
    for (int line = 0; line < height; ++line) {
        // DecodeBytes has confirmed the header's size, so the bounds tested above hold for this
        // picture too.
        const std::uint8_t* from = &whole->rgba[(static_cast<std::size_t>(y + line) * whole->width + x) * 4];
        std::uint8_t* to = &out[static_cast<std::size_t>(line) * width * channels];
        if (alphaOnly)
            for (int i = 0; i < width; ++i) to[i] = from[i * 4 + 3];
        else
            std::memcpy(to, from, static_cast<std::size_t>(width) * 4);
    }
    return out;
}

std::shared_ptr<Texture> ImageDecoder::DecodeRegion(std::span<const std::uint8_t> bytes, const std::string& name, int x,
                                                    int y, int width, int height) {
    auto pixels = ReadRectangle(bytes, name, x, y, width, height, false);
    if (!pixels) return nullptr;
    // Filled in by hand so that the finished buffer is moved in rather than copied into one of the
    // texture's own.
    auto texture = std::make_shared<Texture>();
    texture->width = width;
    texture->height = height;
    texture->rgba = std::move(*pixels);
    texture->name = name;
    texture->opaque = ImageHeader::Sniff(bytes) == ImageHeader::Format::Jpeg;
    return texture;
}

bool ImageDecoder::DecodeRegionAlpha(std::span<const std::uint8_t> bytes, const std::string& name, int x, int y,
                                     int width, int height, std::vector<std::uint8_t>& alpha) {
    auto read = ReadRectangle(bytes, name, x, y, width, height, true);
    if (!read) return false;
    alpha = std::move(*read);
    return true;
}

// Each test relies on the one before: the format is recognised before the header is parsed, and
// the header is parsed before its sizes are judged. The pixel count is taken in 64 bits, as 32
// could overflow.
std::optional<ImageHeader> ImageDecoder::Check(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.size() > maxEncodedBytes) {
        Refuse(name, "the data is too large");
        return std::nullopt;
    }
    if (!ImageHeader::Sniff(bytes)) {
        Refuse(name, "not a PNG or JPEG");
        return std::nullopt;
    }
    auto header = ImageHeader::Read(bytes);
    if (!header) {
        Refuse(name, "damaged header");
        return std::nullopt;
    }
    const std::string size = std::to_string(header->width) + "x" + std::to_string(header->height);
    if (header->width == 0 || header->height == 0 || header->width > maxSide || header->height > maxSide ||
        std::uint64_t{header->width} * header->height > maxPixels) {
        Refuse(name, "size " + size + " is out of bounds");
        return std::nullopt;
    }
    return header;
}

std::shared_ptr<Texture> ImageDecoder::DecodeBytes(std::span<const std::uint8_t> bytes, const std::string& name) {
    auto header = Check(bytes, name);
    if (!header) return nullptr;
    const std::string size = std::to_string(header->width) + "x" + std::to_string(header->height);

    if (header->format == ImageHeader::Format::Png) return DecodePng(bytes, *header, name);
    InitCodecsOnce();
    // Reads `bytes` in place without copying, so they must stay alive until the close below.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) {
        Refuse(name, SDL_GetError());
        return nullptr;
    }
    // Only the codec the magic bytes named may read them: SDL_image's typed
    // load still picks a codec by content, and would rasterise an SVG hiding
    // behind a small JPEG header at whatever size it asks for.
    SdlSurface decoded(IMG_LoadJPG_RW(source));
    // The load does not close its source, so it is closed here whether or not decoding worked.
    SDL_RWclose(source);
    if (!decoded) {
        Refuse(name, std::string("cannot decode: ") + IMG_GetError());
        return nullptr;
    }
    if (static_cast<std::uint32_t>(decoded->w) != header->width ||
        static_cast<std::uint32_t>(decoded->h) != header->height) {
        Refuse(name, "decoded size differs from the header's " + size);
        return nullptr;
    }

    // Converted straight into the texture: a third copy of the picture
    // would only raise the peak. A palette (greyscale) needs SDL's surface
    // conversion first.
    if (SDL_ISPIXELFORMAT_INDEXED(decoded->format->format)) {
        decoded.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!decoded) {
            Refuse(name, std::string("cannot convert: ") + SDL_GetError());
            return nullptr;
        }
    }
    auto texture = std::make_shared<Texture>(decoded->w, decoded->h);
    texture->name = name;
    texture->opaque = true;  // JPEG has no alpha
    // The surface's pitch may include padding after each row; the texture's rows are packed at w *
    // 4 bytes.
    if (SDL_ConvertPixels(decoded->w, decoded->h, decoded->format->format, decoded->pixels, decoded->pitch,
                          SDL_PIXELFORMAT_RGBA32, texture->rgba.data(), decoded->w * 4) != 0) {
        Refuse(name, std::string("cannot convert: ") + SDL_GetError());
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Texture> ImageDecoder::DecodeThumbnail(std::span<const std::uint8_t> bytes, const std::string& name,
                                                       int fitWidth, int fitHeight) {
    if (fitWidth < 1 || fitHeight < 1) return nullptr;
    auto header = Check(bytes, name);
    if (!header) return nullptr;
    // The picture is decoded at full size before it is shrunk, so this limit bounds the memory a
    // thumbnail costs.
    if (std::uint64_t{header->width} * header->height > maxThumbnailPixels) {
        Refuse(name, "size " + std::to_string(header->width) + "x" + std::to_string(header->height) +
                         " is too large for a thumbnail");
        return nullptr;
    }
    auto decoded = DecodeBytes(bytes, name);
    if (!decoded) return nullptr;
    auto shrunk = ShrinkToFit(*decoded, fitWidth, fitHeight);
    return shrunk ? shrunk : decoded;
}

// Answers from the header alone and logs nothing. False also means the header could not be read,
// so it does not promise that DecodeThumbnail will succeed.
bool ImageDecoder::TooLargeForThumbnail(std::span<const std::uint8_t> bytes) {
    auto header = ImageHeader::Read(bytes);
    return header && (std::uint64_t{header->width} * header->height > maxThumbnailPixels || header->width > maxSide ||
                      header->height > maxSide);
}
