#pragma once
#include <functional>
#include <memory>

#include "bench/BareSdlCanvas.h"
#include "bench/DrawList.h"
#include "bench/DrawListRecorder.h"
#include "engine/render/CanvasRenderer.h"

class Scene;

// Times frames of a live scene two ways on the same load: the engine's
// frame (update and draw into its offscreen 1920x1080 canvas) and, right
// after, a bare SDL replay of exactly what that frame drew.
class FrameMeter {
public:
    struct Totals {
        double engineSeconds = 0, bareSeconds = 0;  // CPU
        int frames = 0;
        double coveredPixels = 0;  // over all frames
        double EngineMs() const { return frames ? engineSeconds * 1000 / frames : 0; }
        double CoveredPerFrame() const { return frames ? coveredPixels / frames : 0; }
        double BareMs() const { return frames ? bareSeconds * 1000 / frames : 0; }
    };

    explicit FrameMeter(Scene& scene);
    bool Ready() const { return canvas && bare.Ready(); }

    // Draws once untimed, so pictures are uploaded and labels rasterised as
    // they would be by the time a child sees the screen.
    void Settle();
    // Up to `frames` frames of `step` seconds, stopping early once `until`
    // (when given) holds after a frame.
    Totals Measure(int frames, double step, const std::function<bool()>& until = {});

private:
    Scene& scene;
    std::unique_ptr<CanvasRenderer> canvas;
    BareSdlCanvas bare;
    DrawList list;
    DrawListRecorder recorder{bare, list};
};
