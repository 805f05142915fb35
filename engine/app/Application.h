#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/SleepTimeout.h"

// Services of the running application. The window loop and the command line
// (--lang, --data-dir, --headless) set them up; game code reads them. The
// settings belong to the current engine, so a new engine starts from the
// defaults.
class Application {
public:
    // The program's identifier, a reverse domain name as stores know it; it
    // names the default data folder. The game gives it once for the whole
    // process (it does not change from one engine to the next); until then
    // it is "unnamed-application".
    static void SetIdentifier(std::string identifier);
    static const std::string& Identifier();

    static void SetTargetFrameRate(int framesPerSecond) { Current().targetFrameRate = framesPerSecond; }
    static int TargetFrameRate() { return Current().targetFrameRate; }

    static void Quit() { Current().quitRequested = true; }
    static bool QuitRequested() { return Current().quitRequested; }

    // The device's language as a DeviceLanguageCodes value: the override if
    // one is set, else the locale of LC_ALL, LC_MESSAGES or LANG, the first
    // that is set. Any code is taken as an override; std::nullopt removes it.
    static int32_t SystemLanguage();
    static void SetLanguageOverride(std::optional<int32_t> code) { Current().languageOverride = code; }

    // $XDG_DATA_HOME/<Identifier()>, else ~/.local/share/<identifier>, unless
    // a folder was set; an empty path returns to the default. The folder is
    // created when asked for.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path) { Current().persistentDataPath = std::move(path); }

    // The online services' settings file given on the command line, which
    // wins over the one in the persistent folder and the resources' default.
    static std::optional<std::string> BackendConfigPath() { return Current().backendConfigPath; }
    static void SetBackendConfigPath(std::optional<std::string> path) { Current().backendConfigPath = std::move(path); }

    // Seconds of inactivity before the screen may dim, or a SleepTimeout
    // value; the window loop applies it.
    static void SetSleepTimeout(int timeout) { Current().sleepTimeout = timeout; }
    static int GetSleepTimeout() { return Current().sleepTimeout; }

    // Headless runs record opened addresses instead of starting a browser.
    static void SetHeadless(bool headless) { Current().isHeadless = headless; }
    static bool IsHeadless() { return Current().isHeadless; }

    // Opens an http, https or market address with the system; any other
    // address is refused with a log line and false.
    static bool OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedURLs() { return Current().openedURLs; }

private:
    struct State {
        int targetFrameRate = 60;
        bool quitRequested = false;
        std::optional<int32_t> languageOverride;
        std::string persistentDataPath;
        std::optional<std::string> backendConfigPath;
        int sleepTimeout = SleepTimeout::SystemSetting;
        bool isHeadless = false;
        std::vector<std::string> openedURLs;
    };
    friend class Engine;
    static State& Current();
};
