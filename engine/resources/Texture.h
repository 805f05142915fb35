#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A picture in main memory: 8-bit RGBA, row after row, no padding. The
// renderer uploads it to the GPU on first draw and again whenever `version`
// changes, so code that rewrites the pixels bumps the version.
//
// A picture from a file may be deferred: its size is known at once and its
// pixels are decoded only when first needed (drawn, hit-tested), so a
// screen never shown costs no pixel memory, and they may be dropped again
// once the renderer holds its own copy.
class Texture {
public:
    // Fills `rgba` with width x height x 4 bytes, or returns false. It reads
    // only its file, so it may run on a worker thread.
    using PixelLoader = std::function<bool(std::vector<std::uint8_t>& rgba)>;
    // Fills `alpha` with width x height bytes, the pixels' alpha alone, or
    // returns false.
    using AlphaLoader = std::function<bool(std::vector<std::uint8_t>& alpha)>;

    Texture() = default;
    Texture(int width, int height);
    static std::shared_ptr<Texture> Deferred(int width, int height, std::string name, PixelLoader loader);

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 0;
    std::string name;
    // The byte order of the pixels in `rgba`. Pictures are R, G, B, A; video
    // frames come from their decoder in the renderer's own order, B, G, R,
    // A, so each of them goes to the screen as it is, with no conversion.
    enum class Order { Rgba, Bgra };
    Order order = Order::Rgba;
    // Every pixel has full alpha (JPEG pictures, video frames without an
    // alpha plane), so drawing it untinted hides whatever lies beneath.
    bool opaque = false;

    // Pixels that come from a file and are not in memory now.
    bool IsDeferred() const { return loader && rgba.empty(); }
    // Makes sure `rgba` holds the pixels, loading deferred ones now. False
    // when they cannot be had; a failed load is not tried again.
    bool EnsurePixels();
    // Pixels that were to come from a file and could not be had (a damaged
    // or cut file): nothing to draw, nothing to read alpha from.
    bool PixelsLost() const { return !loader && rgba.empty() && alpha.empty(); }
    // Drops pixels that can be loaded again (and says so); pixels made in
    // memory stay.
    bool ReleasePixels();

    // Decoding ahead on another thread: a copy of what loads the pixels
    // (it touches nothing but the file), null when none are to be loaded.
    PixelLoader LoaderForAhead() const { return IsDeferred() ? loader : nullptr; }
    // Takes pixels decoded ahead while they are still wanted and of the
    // picture's size; false leaves the texture as it was.
    bool AdoptPixels(std::vector<std::uint8_t>&& pixels);

    // Alpha of the pixel at (x, y), 0 outside the picture or while its
    // pixels are not in memory (EnsurePixels first).
    std::uint8_t AlphaAt(int x, int y) const;
    // The same for hit tests, which need no colours: from the pixels while
    // they are in memory, else from an alpha-only copy (a quarter of their
    // size) read once from the file; 0 when none can be had.
    std::uint8_t HitAlphaAt(int x, int y);
    // Reads that copy straight from the file, without decoding every colour
    // first (a whole sheet's pixels for a moment); without one, or should it
    // fail, the pixels are decoded and their alpha taken.
    void SetAlphaLoader(AlphaLoader load) { alphaLoader = std::move(load); }
    // Reading that copy ahead on another thread: a copy of what reads it,
    // null when it is read already or there is none.
    AlphaLoader AlphaLoaderForAhead() const { return alpha.empty() ? alphaLoader : nullptr; }
    // Takes a copy read ahead while none is held and it is of the picture's
    // size; false leaves the texture as it was.
    bool AdoptAlpha(std::vector<std::uint8_t>&& read);

private:
    PixelLoader loader;
    AlphaLoader alphaLoader;
    std::vector<std::uint8_t> alpha;  // one byte a pixel, kept for hit tests
};
