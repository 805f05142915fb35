/*
 * Times engine frames and their bare replay with CPU clock readings around each half. Every frame
 * goes engine, recorder, replay, because the replay draws whatever the recorder last wrote into
 * the shared list.
 */
#include "bench/FrameMeter.h"

#include "engine/app/ProcessClock.h"
#include "engine/core/Scene.h"

// The canvas can come back null, so check Ready() before Settle or Measure.
FrameMeter::FrameMeter(Scene& scene) : scene(scene), canvas(CanvasRenderer::CreateOffscreen()) {}

void FrameMeter::Settle() {
    canvas->DrawFrame(scene);
    recorder.Record(scene);
    bare.Draw(list);
}

FrameMeter::Totals FrameMeter::Measure(int frames, double step, const std::function<bool()>& until) {
    Totals totals;
    for (int i = 0; i < frames; ++i) {
        const double start = ProcessClock::CpuSeconds();
        scene.Frame(step);
        canvas->DrawFrame(scene);
        const double drawn = ProcessClock::CpuSeconds();
        recorder.Record(scene);  // untimed: the baseline's draw list
        const double recorded = ProcessClock::CpuSeconds();
        bare.Draw(list);
        const double replayed = ProcessClock::CpuSeconds();
        totals.engineSeconds += drawn - start;
        totals.bareSeconds += replayed - recorded;
        totals.coveredPixels += list.CoveredPixels();
        ++totals.frames;
        // Checked after the frame is counted, so that frame stays in the totals.
        if (until && until()) break;
    }
    return totals;
}
