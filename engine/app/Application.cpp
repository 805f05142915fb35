/*
 * Answers the game's questions about its surroundings: language, data folder and opening
 * addresses. Settings live in a State held by the current engine, while the identifier is a
 * process-wide static. Explicit settings win over the environment, which is read afresh at each
 * request.
 */
#include "engine/app/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/app/DeviceLanguageCodes.h"
#include "engine/app/UrlOpener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    // Unset and empty variables look the same to callers, and constructing a string from null is
    // avoided.
    return value ? value : "";
}

std::filesystem::path DefaultDataHome() {
    // Relative values of XDG_DATA_HOME are to be ignored.
    std::filesystem::path dataHome = Environment("XDG_DATA_HOME");
    // An unset variable gives an empty path, which isn't absolute either, so both cases fall
    // through to the home folder.
    if (dataHome.is_absolute()) return dataHome;
    std::string home = Environment("HOME");
    // Without HOME, the user database supplies the home folder.
    if (home.empty())
        if (const passwd* user = ::getpwuid(::getuid())) home = user->pw_dir;
    return std::filesystem::path(home) / ".local" / "share";
}

// Control characters would break the log line a refused address is shown in.
std::string Printable(const std::string& text) {
    std::string printable;
    for (char c : text) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // count as control characters. A newline becomes the four characters \x0a.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            printable += escaped;
        } else {
            printable += c;
        }
    }
    return printable;
}

}  // namespace

namespace {
std::string& ProcessIdentifier() {
    static std::string identifier = "unnamed-application";
    return identifier;
}
}  // namespace

void Application::SetIdentifier(std::string identifier) { ProcessIdentifier() = std::move(identifier); }

const std::string& Application::Identifier() { return ProcessIdentifier(); }

Application::State& Application::Current() { return Engine::Current().Facility<State>(); }

int32_t Application::SystemLanguage() {
    if (auto code = Current().languageOverride) return *code;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string locale = Environment(name);
        // The first non-empty variable decides, even when its locale maps to Unknown; later ones
        // aren't consulted.
        if (!locale.empty()) return DeviceLanguageCodes::FromLocale(locale);
    }
    return DeviceLanguageCodes::Unknown;
}

std::string Application::PersistentDataPath() {
    const std::string& chosen = Current().persistentDataPath;
    std::filesystem::path folder = chosen.empty() ? DefaultDataHome() / Identifier() : std::filesystem::path(chosen);
    std::error_code error;
    // The error_code overload reports failure without throwing, and an existing folder is no
    // error. The path is returned even if creation failed.
    std::filesystem::create_directories(folder, error);
    if (error) Log::Error("Could not create the data folder \"" + folder.string() + "\": " + error.message());
    return folder.string();
}

bool Application::OpenURL(const std::string& url) {
    // The check comes before the headless branch, so headless runs refuse the same addresses and
    // record only allowed ones.
    if (!UrlOpener::IsAllowed(url)) {
        Log::Error("Refused to open the address \"" + Printable(url) + "\"");
        return false;
    }
    if (IsHeadless()) {
        Current().openedURLs.push_back(url);
        return true;
    }
    return UrlOpener::Launch(url);
}
