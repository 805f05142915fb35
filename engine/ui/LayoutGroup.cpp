/*
 * Places active children in a row or column by writing their local positions. LayoutNow fits the
 * object first, then uses PreferredSize to find the spare room and walks the children with a
 * cursor. Both take the same filtered child list, so hidden children use neither room nor spacing.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"

namespace {
std::vector<GameObject*> ActiveChildren(const GameObject& object) {
    std::vector<GameObject*> active;
    for (GameObject* child : object.Children())
        if (child->ActiveSelf() && !child->IsDestroying()) active.push_back(child);
    return active;
}

// Vec2 by axis index: 0 x, 1 y.
float& Along(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

Vec2 LayoutGroup::PreferredSize() const {
    int main = vertical ? 1 : 0, cross = 1 - main;
    Vec2 size;
    std::vector<GameObject*> children = ActiveChildren(Owner());
    for (GameObject* child : children) {
        Vec2 childSize = child->Transform().RectSize();
        Along(size, main) += Along(childSize, main);
        Along(size, cross) = std::max(Along(size, cross), Along(childSize, cross));
    }
    // The check matters for an empty list, where the unsigned size() - 1 would wrap to a huge
    // number.
    if (children.size() > 1) Along(size, main) += spacing * static_cast<float>(children.size() - 1);
    return size + Vec2{padding.left + padding.right, padding.top + padding.bottom};
}

void LayoutGroup::LayoutNow() {
    // Has to come before the rectangle is read, or the placement would use the old size.
    if (auto* fitter = Owner().GetComponent<ContentSizeFitter>(); fitter && fitter->IsEnabled()) fitter->FitNow();
    const RectTransform& rect = Transform();
    const Vec2 rectSize = rect.RectSize();
    int main = vertical ? 1 : 0, cross = 1 - main;
    Vec2 inner = rectSize - Vec2{padding.left + padding.right, padding.top + padding.bottom};
    Vec2 spare = rectSize - PreferredSize();
    Vec2 anchor = AnchorFraction(childAlignment);
    // Worked out as offsets right and down from the top-left corner, the way
    // a list reads, then placed in the y-up local units.
    const Vec2 topLeft{rect.LocalMin().x, rect.LocalMax().y};
    Vec2 start{padding.left, padding.top};
    // In a column 300 high, children of 100 and 60 with spacing 10 and no padding leave 130 spare;
    // middle alignment starts at 65 and puts the second child at 175. Negative spare counts as 0,
    // so overfull content runs off the far end.
    float cursor = Along(start, main) + std::max(Along(spare, main), 0.0f) * Along(anchor, main);
    for (GameObject* child : ActiveChildren(Owner())) {
        RectTransform& placed = child->Transform();
        Vec2 childSize = placed.RectSize();
        Vec2 offset;
        Along(offset, main) = cursor;
        Along(offset, cross) =
            Along(start, cross) + (Along(inner, cross) - Along(childSize, cross)) * Along(anchor, cross);
        const Vec2 corner{topLeft.x + offset.x, topLeft.y - offset.y};
        // Offsets point to the child's top-left corner, but positions refer to its pivot: a pivot
        // y of 1 adds nothing, 0.5 on a height of 100 goes down 50.
        const Vec2 pivotPoint = corner + Vec2{placed.pivot.x * childSize.x, (placed.pivot.y - 1) * childSize.y};
        placed.localPosition = pivotPoint - placed.AnchorPoint();
        cursor += Along(childSize, main) + spacing;
    }
}
