#pragma once
#include <cstdint>

// A language code in the platform's numbering of device languages
// (DeviceLanguageCodes); any code may come from the device or the settings.
using DeviceLanguage = std::int32_t;
