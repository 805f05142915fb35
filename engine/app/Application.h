#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/SleepTimeout.h"

// Services of the running application. The window loop and the command line
// (--lang, --data-dir, --headless) set them up; game code reads them.
class Application {
public:
    static constexpr const char* identifier = "com.pimogames.pimoletters";

    static inline int targetFrameRate = 60;

    static std::string Identifier() { return identifier; }

    static void Quit() { quitRequested = true; }
    static bool QuitRequested() { return quitRequested; }

    // The device's language as a DeviceLanguageCodes value: the override if
    // one is set, else the locale of LC_ALL, LC_MESSAGES or LANG, the first
    // that is set. Any code is taken as an override; std::nullopt removes it.
    static int32_t SystemLanguage();
    static void SetLanguageOverride(std::optional<int32_t> code) { languageOverride = code; }

    // $XDG_DATA_HOME/<identifier>, else ~/.local/share/<identifier>, unless
    // a folder was set; an empty path returns to the default. The folder is
    // created when asked for.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path) { persistentDataPath = std::move(path); }

    // The online services' settings file given on the command line, which
    // wins over the one in the persistent folder and the resources' default.
    static std::optional<std::string> BackendConfigPath() { return backendConfigPath; }
    static void SetBackendConfigPath(std::optional<std::string> path) { backendConfigPath = std::move(path); }

    // Seconds of inactivity before the screen may dim, or a SleepTimeout
    // value; the window loop applies it.
    static void SetSleepTimeout(int timeout) { sleepTimeout = timeout; }
    static int GetSleepTimeout() { return sleepTimeout; }

    // Headless runs record opened addresses instead of starting a browser.
    static void SetHeadless(bool headless) { isHeadless = headless; }
    static bool IsHeadless() { return isHeadless; }

    // Opens an http, https or market address with the system; any other
    // address is refused with a log line and false.
    static bool OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedURLs() { return openedURLs; }

private:
    static inline std::atomic<bool> quitRequested = false;  // may be set from a signal handler
    static inline std::optional<int32_t> languageOverride;
    static inline std::string persistentDataPath;
    static inline std::optional<std::string> backendConfigPath;
    static inline int sleepTimeout = SleepTimeout::SystemSetting;
    static inline bool isHeadless = false;
    static inline std::vector<std::string> openedURLs;
};
