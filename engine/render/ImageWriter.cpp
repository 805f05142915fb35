/*
 * Wraps a texture's own RGBA bytes in an SDL surface, without copying them, and has SDL_image
 * encode that surface to a PNG file; each failure logs a line and returns false.
 */
#include "engine/render/ImageWriter.h"

#include <SDL_image.h>

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/SdlSurface.h"

bool ImageWriter::SavePNG(const Texture& texture, const std::filesystem::path& file) {
    const std::string name = file.string();
    // SDL gets a bare pointer and a row pitch, no buffer size, so a short buffer would be read
    // past its end: 2 x 3 pixels must hold exactly 24 bytes.
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.rgba.size() != static_cast<std::size_t>(texture.width) * texture.height * 4) {
        Log::Error("PNG not written: " + name + ": the texture is empty or malformed");
        return false;
    }
    // SDL only reads from the pixels here, the cast drops const for its signature.
    SdlSurface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(texture.rgba.data()), texture.width,
                                                          texture.height, 32, texture.width * 4,
                                                          SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        Log::Error("PNG not written: " + name + ": " + SDL_GetError());
        return false;
    }
    // Zero means success here; the surface still borrows the texture's pixels during this call.
    if (IMG_SavePNG(surface.get(), name.c_str()) != 0) {
        Log::Error("PNG not written: " + name + ": " + IMG_GetError());
        return false;
    }
    return true;
}
