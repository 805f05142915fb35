#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

// Places the active children one after another along an axis, in sibling
// order, each keeping its own size (children are not resized). Leftover room
// on either axis is shared out by `childAlignment`. Lays out every frame and
// on LayoutNow(); a ContentSizeFitter on the same object is fitted first, so
// the placement uses the fitted size.
class LayoutGroup : public Component {
public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void LayoutNow();
    // The size that holds every active child plus the padding.
    Vec2 PreferredSize() const;

    void Update() override { LayoutNow(); }

protected:
    explicit LayoutGroup(bool vertical) : vertical(vertical) {}

private:
    bool vertical;
};
