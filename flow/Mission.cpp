#include "flow/Mission.h"

#include "engine/core/GameObject.h"

void Mission::FitPanelSize() {
    if (Parent()) Transform().Stretch();
}
