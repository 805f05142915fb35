#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class GameObject;

// A vertically scrolling view. Its own rectangle is the viewport: the
// renderer clips its children to it and presses outside it never reach the
// content. `content` is a descendant, not rotated against the view; it
// moves up and down, never past its own ends.
class ScrollRect : public Component {
public:
    Ref<GameObject> content;
    bool vertical = true;

    // 1: the content's top at the viewport's top; 0: its bottom at the
    // viewport's bottom. Content no taller than the viewport reads as 1.
    float GetVerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);

    // Follows a drag by `worldDelta` canvas units, within the content's ends.
    void OnDrag(Vec2 worldDelta);

private:
    struct Extent {
        float top = 0, height = 0;  // the content in the view's local units
    };
    Extent ContentExtent(const GameObject& shown) const;
    // Scrolled distance: 0 with the content's top at the viewport's top.
    float Scrolled(const GameObject& shown) const;
    float Hidden(const GameObject& shown) const;
    void ScrollTo(GameObject& shown, float scrolled);
};
