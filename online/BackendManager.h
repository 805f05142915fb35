#pragma once
#include "engine/core/Component.h"

// The online services (version check, more-apps catalogue). This build has
// none configured: the start-up's call only says so in the log.
class BackendManager : public Component {
public:
    // Starts the online services and returns at once.
    void Check();
};
