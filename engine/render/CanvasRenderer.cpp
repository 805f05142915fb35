#include "engine/render/CanvasRenderer.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Canvas.h"
#include "engine/render/SdlDrawContext.h"
#include "engine/ui/UiTreeDrawer.h"
#include "engine/render/ImageWriter.h"

namespace {
constexpr int canvasWidth = static_cast<int>(canvasSize.x);
constexpr int canvasHeight = static_cast<int>(canvasSize.y);
constexpr Uint32 canvasFormat = SDL_PIXELFORMAT_ARGB8888;

std::string SdlError() { return SDL_GetError(); }
}  // namespace

std::unique_ptr<CanvasRenderer> CanvasRenderer::OpenWindow(const std::string& title, int width, int height) {
    // Per-frame sprites become a few large draws instead of one call each.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("Window not opened: " + SdlError());
        return nullptr;
    }
    std::unique_ptr<CanvasRenderer> canvas(new CanvasRenderer());
    canvas->ownsVideo = true;
    canvas->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!canvas->window) {
        Log::Error("Window not opened: " + SdlError());
        return nullptr;
    }
    SDL_Renderer* created =
        SDL_CreateRenderer(canvas->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!created) {
        Log::Info("No accelerated renderer (" + SdlError() + "), drawing in software");
        created = SDL_CreateRenderer(canvas->window, -1, SDL_RENDERER_SOFTWARE);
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
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (canvasSurface) SDL_FreeSurface(canvasSurface);
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void CanvasRenderer::Attach(SDL_Renderer* created) {
    renderer = created;
    textures = std::make_unique<GpuTextureCache>(renderer);
}

CanvasViewport CanvasRenderer::Viewport() const {
    int width = canvasWidth, height = canvasHeight;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    return {width, height};
}

void CanvasRenderer::DrawFrame(const Scene& scene) {
    Draw(scene, Viewport());
    if (window)
        SDL_RenderPresent(renderer);
    else
        SDL_RenderFlush(renderer);
}

void CanvasRenderer::Draw(const Scene& scene, const CanvasViewport& viewport) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // Whatever hangs over the canvas edge stays off the bars.
    const CanvasViewport::Rect area = viewport.PixelRect();
    const SDL_Rect clip{area.x, area.y, area.width, area.height};
    SDL_RenderSetClipRect(renderer, &clip);
    textures->BeginFrame(scene.clock.Time());
    SdlDrawContext context(renderer, *textures, texts, viewport.ScreenToOutput(), viewport.Scale());
    DrawUiTree(scene, context);
    SDL_RenderSetClipRect(renderer, nullptr);
    texts.Sweep();
    textures->Sweep();
}

bool CanvasRenderer::SaveScreenshot(const Scene& scene, const std::filesystem::path& file) {
    SDL_Texture* target = nullptr;
    if (window && !(target = BeginCapture())) return false;
    Draw(scene, CanvasViewport(canvasWidth, canvasHeight));
    Texture shot(canvasWidth, canvasHeight);
    const bool read =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot.rgba.data(), canvasWidth * 4) == 0;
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
        if (windowWidth > 0 && windowHeight > 0)
            output = {output.x * outputWidth / windowWidth, output.y * outputHeight / windowHeight};
    }
    return Viewport().ToScreen(output);
}
