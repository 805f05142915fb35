/*
 * Writes straight into the transform's size; an unconstrained axis keeps its value, and without a
 * layout group nothing changes.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"

void ContentSizeFitter::FitNow() {
    const LayoutGroup* group = Owner().GetComponent<LayoutGroup>();
    if (!group) return;
    Vec2 preferred = group->PreferredSize();
    Vec2& size = Transform().size;
    if (horizontalFit == FitMode::PreferredSize) size.x = preferred.x;
    if (verticalFit == FitMode::PreferredSize) size.y = preferred.y;
}
