#include "online/BackendManager.h"

#include "engine/core/Log.h"

void BackendManager::Check() { Log::Info("Online services are not configured"); }
