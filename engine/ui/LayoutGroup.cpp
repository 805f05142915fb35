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
        Along(size, main) += Along(child->Transform().size, main);
        Along(size, cross) = std::max(Along(size, cross), Along(child->Transform().size, cross));
    }
    if (children.size() > 1) Along(size, main) += spacing * static_cast<float>(children.size() - 1);
    return size + Vec2{padding.left + padding.right, padding.top + padding.bottom};
}

void LayoutGroup::LayoutNow() {
    if (auto* fitter = Owner().GetComponent<ContentSizeFitter>(); fitter && fitter->IsEnabled())
        fitter->FitNow();
    const RectTransform& rect = Transform();
    int main = vertical ? 1 : 0, cross = 1 - main;
    Vec2 inner = rect.size - Vec2{padding.left + padding.right, padding.top + padding.bottom};
    Vec2 spare = rect.size - PreferredSize();
    Vec2 anchor = AnchorFraction(childAlignment);
    Vec2 start = rect.LocalMin() + Vec2{padding.left, padding.top};
    float cursor = Along(start, main) + std::max(Along(spare, main), 0.0f) * Along(anchor, main);
    for (GameObject* child : ActiveChildren(Owner())) {
        RectTransform& placed = child->Transform();
        Vec2 topLeft;
        Along(topLeft, main) = cursor;
        Along(topLeft, cross) = Along(start, cross) +
                                (Along(inner, cross) - Along(placed.size, cross)) * Along(anchor, cross);
        placed.localPosition = topLeft - placed.LocalMin();
        cursor += Along(placed.size, main) + spacing;
    }
}
