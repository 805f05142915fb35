/*
 * Draws a scene's UI tree into a window or an offscreen surface by first recording it into `frame`
 * and then replaying that record. For a window, DrawFrame hands the record to a FrameCache, which
 * says whether there is anything to show; offscreen frames and screenshots replay it whole through
 * Draw. Both factories end in Attach, which makes the texture cache that recording needs. `frame`
 * is shared by all these paths and is recorded anew before each use.
 */
#include "engine/render/CanvasRenderer.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Canvas.h"
#include "engine/render/SdlDrawContext.h"
#include "engine/render/SoftwareGl.h"
#include "engine/ui/UiTreeDrawer.h"
#include "engine/render/ImageWriter.h"

namespace {
constexpr int canvasWidth = static_cast<int>(canvasSize.x);
constexpr int canvasHeight = static_cast<int>(canvasSize.y);
constexpr Uint32 canvasFormat = SDL_PIXELFORMAT_ARGB8888;

// Copies the message, since a later SDL error overwrites SDL's own buffer.
std::string SdlError() { return SDL_GetError(); }

// Whether the current GL context's driver rasterises on the CPU (Mesa's
// llvmpipe and softpipe, as under a virtual display).
bool DriverDrawsInSoftware() {
    constexpr unsigned glRendererName = 0x1F01;  // GL_RENDERER
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(glRendererName)) : nullptr;
    // With no name to read, the driver counts as hardware and the renderer is kept.
    if (!name) return false;
    const std::string driver = name;
    return driver.find("llvmpipe") != std::string::npos || driver.find("softpipe") != std::string::npos;
}
}  // namespace

std::unique_ptr<CanvasRenderer> CanvasRenderer::OpenWindow(const std::string& title, int width, int height) {
    // Per-frame sprites become a few large draws instead of one call each.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("Window not opened: " + SdlError());
        return nullptr;
    }
    std::unique_ptr<CanvasRenderer> canvas(new CanvasRenderer());
    // From here on the destructor cleans up after each early return, and it quits video only when
    // this is set.
    canvas->ownsVideo = true;
    canvas->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!canvas->window) {
        Log::Error("Window not opened: " + SdlError());
        return nullptr;
    }
    SDL_Renderer* created = nullptr;
    // Each way of ending up without a GPU renderer leaves its reason in SDL's error, which the log
    // line below prints.
    if (WindowHasOnlySoftwareGl(canvas->window))
        SDL_SetError("the window system offers no GPU drawing");
    else
        created = SDL_CreateRenderer(canvas->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (created && DriverDrawsInSoftware()) {
        // A GL driver drawing on the CPU only adds its own costs to SDL's
        // software renderer, and loses the window's pixels at each frame.
        SDL_DestroyRenderer(created);
        created = nullptr;
        SDL_SetError("the GL driver draws in software");
    }
    if (!created) {
        Log::Info("No accelerated renderer (" + SdlError() + "), drawing in software");
        // The window's own pixels, sent to the window system as they are,
        // not a GL picture of them made again every frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        created = SDL_CreateRenderer(canvas->window, -1, SDL_RENDERER_SOFTWARE);
        // DrawFrame chooses by this: true makes the cache keep its picture in the window's pixels,
        // and changed rectangles are sent instead of a whole frame being presented.
        canvas->keepsWindowPixels = created != nullptr;
    }
    if (!created) {
        Log::Error("Window not opened: no renderer: " + SdlError());
        return nullptr;
    }
    canvas->Attach(created);
    return canvas;
}

std::unique_ptr<CanvasRenderer> CanvasRenderer::CreateOffscreen() {
    std::unique_ptr<CanvasRenderer> canvas(new CanvasRenderer());
    canvas->canvasSurface = SDL_CreateRGBSurfaceWithFormat(0, canvasWidth, canvasHeight, 32, canvasFormat);
    // A missing surface and a failed renderer both end as null here. The renderer only borrows the
    // surface, which the destructor frees.
    SDL_Renderer* created = canvas->canvasSurface ? SDL_CreateSoftwareRenderer(canvas->canvasSurface) : nullptr;
    if (!created) {
        Log::Error("Offscreen canvas not made: " + SdlError());
        return nullptr;
    }
    canvas->Attach(created);
    return canvas;
}

CanvasRenderer::~CanvasRenderer() {
    textures.reset();  // its textures die before their renderer
    fills.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    // The renderer draws into the window or the surface, so both must outlive it; video goes last
    // because the window depends on it.
    if (window) SDL_DestroyWindow(window);
    if (canvasSurface) SDL_FreeSurface(canvasSurface);
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Must run before anything is drawn, as Record uses `textures`. On a GPU renderer `fills` stays
// null, and that null is what the frame's drawing receives.
void CanvasRenderer::Attach(SDL_Renderer* created) {
    renderer = created;
    textures = std::make_unique<GpuTextureCache>(renderer);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        fills = std::make_unique<TriangleFiller>(renderer);
}

CanvasViewport CanvasRenderer::Viewport() const {
    int width = canvasWidth, height = canvasHeight;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    return {width, height};
}

bool CanvasRenderer::DrawFrame(const Scene& scene) {
    const CanvasViewport viewport = Viewport();
    if (!window) {
        Draw(scene, viewport);
        // Queued commands reach the surface only when flushed, and no present follows offscreen.
        SDL_RenderFlush(renderer);
        return true;
    }
    int width = canvasWidth, height = canvasHeight;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    if (!cache)
        cache = std::make_unique<FrameCache>(
            renderer, keepsWindowPixels ? FrameCache::Keeper::Output : FrameCache::Keeper::OwnPicture, fills.get());
    Record(scene, viewport);
    if (!cache->Update(frame, width, height)) return false;
    // The flush has to come before the update: SDL may still hold queued draws, and the window's
    // pixels would be sent without them.
    if (keepsWindowPixels) {
        // Only the rectangles drawn again go to the screen.
        SDL_RenderFlush(renderer);
        const auto& drawn = cache->Drawn();
        SDL_UpdateWindowSurfaceRects(window, drawn.data(), static_cast<int>(drawn.size()));
        return true;
    }
    // The cached picture is copied whole, because the back buffer's contents cannot be relied on
    // after a present.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, cache->Picture(), nullptr, nullptr);
    SDL_RenderPresent(renderer);
    return true;
}

void CanvasRenderer::Invalidate() {
    if (cache) cache->Invalidate();
}

void CanvasRenderer::Record(const Scene& scene, const CanvasViewport& viewport) {
    frame.Clear();
    // Whatever hangs over the canvas edge stays off the bars.
    const CanvasViewport::Rect area = viewport.PixelRect();
    textures->BeginFrame(scene.clock.Time());
    SdlDrawContext context(frame, *textures, texts, viewport.ScreenToOutput(), viewport.Scale(),
                           {area.x, area.y, area.width, area.height});
    DrawUiTree(scene, context);
    // Swept after the tree is drawn, since drawing it is what uses the two caches.
    texts.Sweep();
    textures->Sweep();
}

void CanvasRenderer::Draw(const Scene& scene, const CanvasViewport& viewport) {
    Record(scene, viewport);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    frame.Draw(renderer, nullptr, fills.get());
}

// With a window, draws into a temporary target so the window's own picture is left alone;
// offscreen, straight onto the surface. A viewport of the canvas size has scale 1 and no offset,
// so the file is 1920x1080 whatever the window's size.
bool CanvasRenderer::SaveScreenshot(const Scene& scene, const std::filesystem::path& file) {
    SDL_Texture* target = nullptr;
    if (window && !(target = BeginCapture())) return false;
    Draw(scene, CanvasViewport(canvasWidth, canvasHeight));
    Texture shot(canvasWidth, canvasHeight);
    const bool read =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot.rgba.data(), canvasWidth * 4) == 0;
    // Copied before EndCapture, whose SDL calls could replace the message. The pixels too must be
    // read while the target is still current.
    const std::string error = read ? "" : SdlError();
    if (target) EndCapture(target);
    if (!read) {
        Log::Error("Screenshot not taken: " + error);
        return false;
    }
    for (std::size_t i = 3; i < shot.rgba.size(); i += 4) shot.rgba[i] = 255;  // the canvas is opaque
    shot.name = file.filename().string();
    return ImageWriter::SavePNG(shot, file);
}

// On success the returned picture is the current target, and the caller must pass it to
// EndCapture. On null there is nothing to end.
SDL_Texture* CanvasRenderer::BeginCapture() {
    SDL_Texture* target =
        SDL_RenderTargetSupported(renderer)
            ? SDL_CreateTexture(renderer, canvasFormat, SDL_TEXTUREACCESS_TARGET, canvasWidth, canvasHeight)
            : nullptr;
    if (!target) {
        Log::Error("Screenshot not taken: the renderer cannot draw into a picture: " + SdlError());
        return nullptr;
    }
    if (SDL_SetRenderTarget(renderer, target) != 0) {
        Log::Error("Screenshot not taken: " + SdlError());
        SDL_DestroyTexture(target);
        return nullptr;
    }
    return target;
}

void CanvasRenderer::EndCapture(SDL_Texture* target) {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
}

Vec2 CanvasRenderer::WindowToScreen(int x, int y) const {
    Vec2 output{static_cast<float>(x), static_cast<float>(y)};
    if (window) {
        // On high-density screens the renderer has more pixels than the window has points.
        int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
        // A 960x540 window with a 1920x1080 output turns x 480 into 960. The test above keeps a
        // zero size from being divided by.
        if (windowWidth > 0 && windowHeight > 0)
            output = {output.x * outputWidth / windowWidth, output.y * outputHeight / windowHeight};
    }
    return Viewport().ToScreen(output);
}
