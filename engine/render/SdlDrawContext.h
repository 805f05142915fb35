#pragma once
#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/GpuTextureCache.h"
#include "engine/render/TextTextureCache.h"
#include "engine/ui/DrawContext.h"

// The draw context of an SDL renderer: local units go through the object's
// world matrix, the flip to the y-down screen and the canvas's place on the
// output, and every call is written into a frame record (in output pixels,
// pictures uploaded) that the renderer then draws.
class SdlDrawContext final : public DrawContext {
public:
    // Appends to `record`; everything stays inside `area`, the canvas's pixels.
    SdlDrawContext(FrameRecord& record, GpuTextureCache& textures, TextTextureCache& texts,
                   const Affine& screenToOutput, float outputScale, SDL_Rect area);

    float OutputScale() const override { return outputScale; }
    void BeginGraphic(const Graphic& graphic) override { owner = &graphic; }
    void DrawGeometry(const std::shared_ptr<Texture>& texture, std::span<const DrawVertex> vertices,
                      std::span<const int> indices) override;
    void FillRect(Vec2 min, Vec2 max, Color color) override;
    void DrawText(const Text& label, Vec2 min, Vec2 max, Color color) override;
    bool PushClip(Vec2 min, Vec2 max) override;
    void PopClip() override;

protected:
    void Placed() override;

private:
    FrameRecord& record;
    GpuTextureCache& textures;
    TextTextureCache& texts;
    Affine canvasToOutput;
    float outputScale;
    Affine toOutput;
    const void* owner = nullptr;
    std::vector<SDL_Rect> clips;  // the clip in force, innermost last

    FrameRecord::Step NewStep(FrameRecord::Step::Kind kind) const;
    // The step's bounds from the corners it covers, inside its clip.
    static void Bound(FrameRecord::Step& step, float left, float top, float right, float bottom);
};
