#pragma once
#include "engine/ui/LayoutGroup.h"

// Children from top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};
