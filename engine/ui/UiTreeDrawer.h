#pragma once

class DrawContext;
class Scene;

// Draws a scene's objects in hierarchy order: depth first, a parent before
// its children, later siblings on top. Inactive objects (with everything
// under them) and disabled graphics are skipped; each graphic draws itself
// through Graphic::Draw with the context placed at its object.
void DrawUiTree(const Scene& scene, DrawContext& context);
