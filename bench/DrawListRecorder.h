#pragma once
#include <vector>

#include "bench/BareSdlCanvas.h"
#include "bench/DrawList.h"
#include "engine/render/TextTextureCache.h"
#include "engine/ui/DrawContext.h"

class Scene;

// Writes down what the engine's tree pass draws, call by call, as a draw
// list for the bare canvas: the same pictures (uploaded there), corners and
// colours, with each label rasterised once beforehand. The numbers follow
// the engine's SDL context, so both programs put the same pixels down.
class DrawListRecorder final : public DrawContext {
public:
    DrawListRecorder(BareSdlCanvas& canvas, DrawList& list) : canvas(canvas), list(list) {}

    // The scene's frame as it stands, in place of `list`'s contents.
    void Record(const Scene& scene);

    float OutputScale() const override { return 1; }
    void DrawGeometry(const std::shared_ptr<Texture>& texture, std::span<const DrawVertex> vertices,
                      std::span<const int> indices) override;
    void FillRect(Vec2 min, Vec2 max, Color color) override;
    void DrawText(const Text& label, Vec2 min, Vec2 max, Color color) override;
    bool PushClip(Vec2 min, Vec2 max) override;
    void PopClip() override;

protected:
    void Placed() override;

private:
    BareSdlCanvas& canvas;
    DrawList& list;
    TextTextureCache texts;
    Affine toOutput;
    std::vector<SDL_Rect> clips;
};
