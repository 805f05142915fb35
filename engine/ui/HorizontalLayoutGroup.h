#pragma once
#include "engine/ui/LayoutGroup.h"

// Children from left to right.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};
