#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/CanvasViewport.h"
#include "engine/render/FrameCache.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/GpuTextureCache.h"
#include "engine/render/TextTextureCache.h"
#include "engine/render/TriangleFiller.h"

class Scene;

// Draws a scene's 1920x1080 canvas, either into a resizable window (scaled
// to fit, with bars where the proportions differ) or offscreen into a
// software-rendered picture that needs no video driver. Main thread only.
class CanvasRenderer {
public:
    // Accelerated with vsync when possible, software otherwise. Null, with an
    // error line in the log, when no window can be made.
    static std::unique_ptr<CanvasRenderer> OpenWindow(const std::string& title, int width, int height);
    static std::unique_ptr<CanvasRenderer> CreateOffscreen();
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    bool IsOffscreen() const { return window == nullptr; }
    // Draws the scene and shows it in the window: only what changed since
    // the last frame is drawn again, and nothing is shown when nothing did
    // (false). Offscreen it draws the whole canvas picture, which only
    // screenshots read; a headless run therefore skips this and draws only
    // for screenshots.
    bool DrawFrame(const Scene& scene);
    // The next frame is drawn and shown whole: the window was uncovered or resized.
    void Invalidate();
    // Draws the scene at the canvas size and writes it as a PNG. False, with
    // an error line in the log, when it cannot be drawn or written.
    bool SaveScreenshot(const Scene& scene, const std::filesystem::path& file);
    // A window position (mouse, touch) in screen units (the canvas, y down
    // from the top left); points on the bars fall outside 0..1920 x 0..1080.
    Vec2 WindowToScreen(int x, int y) const;
    // Where the canvas sits on the current output.
    CanvasViewport Viewport() const;

    SDL_Window* Window() const { return window; }
    SDL_Renderer* Renderer() const { return renderer; }
    const TextTextureCache& Texts() const { return texts; }
    const GpuTextureCache& Textures() const { return *textures; }

private:
    SDL_Window* window = nullptr;
    SDL_Surface* canvasSurface = nullptr;  // the offscreen target
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<GpuTextureCache> textures;
    std::unique_ptr<TriangleFiller> fills;  // software renderers only
    TextTextureCache texts;
    FrameRecord frame;                  // kept for its buffers
    std::unique_ptr<FrameCache> cache;  // the window's picture
    bool ownsVideo = false;
    // A software renderer on the window draws into the window's own pixels,
    // which stay from frame to frame.
    bool keepsWindowPixels = false;

    CanvasRenderer() = default;
    void Attach(SDL_Renderer* created);
    // Writes the scene's frame into `frame`.
    void Record(const Scene& scene, const CanvasViewport& viewport);
    // Draws the whole scene onto the current target.
    void Draw(const Scene& scene, const CanvasViewport& viewport);
    // A window's screenshot is drawn into a picture of the canvas size, made
    // for the one shot: kept, it would hold 8 MB of the driver's memory.
    SDL_Texture* BeginCapture();
    void EndCapture(SDL_Texture* target);
};
