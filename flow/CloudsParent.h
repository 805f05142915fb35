#pragma once
#include "engine/core/Component.h"

// Marks the root of one background's cloud group, so the background switch
// can find the group that is showing.
class CloudsParent : public Component {};
