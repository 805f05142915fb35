/*
 * Moves the current language one step along a fixed ring at each press.
 */
#include "scene/DemoLanguageSwitch.h"

#include <algorithm>
#include <array>

#include "content/LocalizationManager.h"

void DemoLanguageSwitch::OnClick_NextLanguage() {
    constexpr std::array<DeviceLanguage, 3> order{LocalizationManager::Korean, LocalizationManager::English,
                                                  LocalizationManager::Indonesian};
    auto& localization = LocalizationManager::Instance();
    auto current = std::find(order.begin(), order.end(), localization.CurLanguage());
    // The last entry, or a language outside the list, leads to the first: Indonesian gives Korean,
    // Korean gives English.
    auto next = current == order.end() || current + 1 == order.end() ? order.begin() : current + 1;
    localization.SetCurLanguage(*next);
}
