#pragma once
#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GpuTextureCache.h"
#include "engine/render/TextTextureCache.h"
#include "engine/ui/DrawContext.h"

// The draw context of an SDL renderer: local units go through the object's
// world matrix, the flip to the y-down screen and the canvas's place on the
// output.
class SdlDrawContext final : public DrawContext {
public:
    SdlDrawContext(SDL_Renderer* renderer, GpuTextureCache& textures, TextTextureCache& texts,
                   const Affine& screenToOutput, float outputScale);

    float OutputScale() const override { return outputScale; }
    void DrawGeometry(const std::shared_ptr<Texture>& texture, std::span<const DrawVertex> vertices,
                      std::span<const int> indices) override;
    void FillRect(Vec2 min, Vec2 max, Color color) override;
    void DrawText(const Text& label, Vec2 min, Vec2 max, Color color) override;
    bool PushClip(Vec2 min, Vec2 max) override;
    void PopClip() override;

protected:
    void Placed() override;

private:
    SDL_Renderer* renderer;
    GpuTextureCache& textures;
    TextTextureCache& texts;
    Affine canvasToOutput;
    float outputScale;
    Affine toOutput;
    std::vector<SDL_Vertex> transformed;
    std::vector<SDL_Rect> clips;  // the clip in force before each push, empty for none
};
