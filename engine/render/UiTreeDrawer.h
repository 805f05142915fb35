#pragma once
#include "engine/core/Math.h"
#include "engine/render/DrawContext.h"
#include "engine/render/TextTextureCache.h"

class Component;
class GameObject;
class Scene;

// Draws a scene's objects in hierarchy order: depth first, a parent before
// its children, later siblings on top. Inactive objects (with everything
// under them) and disabled components are skipped; CanvasGroup alphas
// multiply down the tree.
class UiTreeDrawer {
public:
    void Draw(const Scene& scene, DrawContext& context);
    const TextTextureCache& Texts() const { return texts; }

private:
    TextTextureCache texts;

    void DrawObject(const GameObject& object, const Affine& parentWorld, float parentAlpha, DrawContext& context);
    void DrawComponent(Component& component, DrawContext& context);
};
