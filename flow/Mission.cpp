#include "flow/Mission.h"

#include "engine/core/GameObject.h"

void Mission::FitPanelSize() {
    if (GameObject* parent = Parent()) Transform().size = parent->Transform().size;
}
