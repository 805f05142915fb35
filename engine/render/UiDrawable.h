#pragma once

class DrawContext;

// A component that draws itself at its place in the UI tree, between its
// parent and its later siblings (particles, skeletal figures). Derive from
// Component as well; the tree pass calls Draw while the component is enabled
// on an active object, with the context placed at the object.
class UiDrawable {
public:
    virtual ~UiDrawable() = default;
    virtual void Draw(DrawContext& context) = 0;
};
