// In the page an address opens in a new tab of the browser, with no way back
// into the game's page from it.
#include <emscripten.h>

#include "engine/app/UrlOpener.h"

namespace {
// clang-format off
EM_JS(void, OpenInNewTab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
// clang-format on
}  // namespace

bool UrlOpener::Launch(const std::string& url) {
    // With noopener the browser returns no window even when it opened one.
    OpenInNewTab(url.c_str());
    return true;
}
