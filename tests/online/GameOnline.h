#pragma once
// The whole game, headless, with its settings file pointing at the
// development server on a free loopback port, which serves the sample
// catalogue with its thumbnails.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/GameCommands.h"
#include "engine/backend/BackendTimeouts.h"
#include "online/BackendManager.h"
#include "tests/engine_backend/LocalBackend.h"
#include "tests/play/PlayFixture.h"

class GameOnlineTest : public PlayTest {
protected:
    TempFolder serverFolder;
    std::optional<LocalBackend> server;

    // Serves `publishedVersion` and the sample catalogue, with the server's fault switches.
    void Serve(const std::string& publishedVersion, const std::vector<std::string>& faults = {}) {
        WriteServerData(publishedVersion);
        server.emplace(serverFolder.path, faults);
        WriteSettings(server->Address());
    }

    // Settings that name a loopback address where nothing listens (any more).
    void ServeNothing() {
        WriteServerData("1");
        server.emplace(serverFolder.path);
        const std::string address = server->Address();
        server.reset();
        WriteSettings(address);
    }

    // Starts the game as Launch does, with the settings file; `timeouts`
    // replace the online services' own when given.
    void LaunchOnline(std::optional<BackendTimeouts> timeouts = std::nullopt) {
        engine.emplace();
        Log::SetEcho(false);
        Application::SetHeadless(true);
        Application::SetPersistentDataPath(dataFolder.string());
        Application::SetLanguageOverride(10);
        Application::SetBackendConfigPath((serverFolder.path / "backend.json").string());
        Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
        BuildGameScene(GameScene());
        if (timeouts)
            if (auto* manager = GameScene().FindObjectOfType<BackendManager>()) manager->timeouts = *timeouts;
        RegisterGameCommands();
        session.emplace(*engine);
        play.emplace(session->Runner());
    }

    // Frames until `done`, bounded by wall-clock time: the server answers in real time.
    bool FramesUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(15)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            play->Run("frames 1");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    void WriteServerData(const std::string& publishedVersion) {
        const auto sample = std::filesystem::path(PIMO_SOURCE_DIR) / "tools/backend-server/sample";
        serverFolder.Write("config.json", nlohmann::json{{"Android_Version", publishedVersion},
                                                         {"Android_StoreURL", "https://example.org/store"}}
                                              .dump());
        std::filesystem::copy_file(sample / "database.json", serverFolder.path / "database.json",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::create_directories(serverFolder.path / "storage/Thumbnail/English");
        for (const char* name : {"pimoletters.png", "bubblecolours.png", "littlepiano.png"})
            std::filesystem::copy_file(sample / name, serverFolder.path / "storage/Thumbnail/English" / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // The sample settings, pointed at `address` and the test key.
    void WriteSettings(const std::string& address) {
        std::string settings =
            Read(std::filesystem::path(PIMO_SOURCE_DIR) / "tools/backend-server/sample/backend.json");
        for (auto at = settings.find("http://127.0.0.1:8765"); at != std::string::npos;
             at = settings.find("http://127.0.0.1:8765"))
            settings.replace(at, 21, address);
        for (auto at = settings.find("local-development-key"); at != std::string::npos;
             at = settings.find("local-development-key"))
            settings.replace(at, 21, LocalBackend::apiKey);
        serverFolder.Write("backend.json", settings);
    }
};
