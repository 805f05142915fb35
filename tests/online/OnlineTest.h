/*
 * Builds a small online scene for the tests and drives it frame by frame from the test's own
 * thread. The path runs from server data on disk to a server, then to a settings file with that
 * server's address, then to an engine run, and the order matters because StartRun looks for the
 * settings file once, while it sets up. After that a test calls Check on the manager, pumps frames
 * until a condition holds, and reads the result from the log, the scene or the list of opened
 * addresses. The server and the folder outlive a run, so a second StartRun acts like a restart of
 * the game on the same device.
 */
#pragma once
// The online parts of the game in a scene of their own (the message box,
// the more-apps panel, the grown-up's check and the BackendManager), driven
// against the development server on a free loopback port.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/GameIdentity.h"
#include "dialogs/MessageBox.h"
#include "engine/app/Application.h"
#include "engine/core/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "online/BackendManager.h"
#include "online/OrbenoMoreApps.h"
#include "online/OrbenoMoreAppsItem.h"
#include "online/ParentalGate.h"
#include "scene/MessageBoxTemplate.h"
#include "scene/MoreAppsPanelTemplate.h"
#include "scene/ParentalGateTemplate.h"
#include "scene/SceneKit.h"
#include "tests/engine_backend/LocalBackend.h"

inline const std::filesystem::path samplePictures =
    std::filesystem::path(PIMO_SOURCE_DIR) / "tools/backend-server/sample";

inline nlohmann::json Entry(const std::string& thumbnail, const std::string& url, const std::string& bundle) {
    return {{"thumbnail", thumbnail}, {"url", url}, {"bundleid", bundle}};
}

// The sample catalogue: the game itself and two other apps.
inline nlohmann::json SampleCatalogue() {
    // The braces decide the JSON kind: a list made up of pairs that begin with a string becomes an
    // object, so the outer list is an object with the key "datas". Its value holds three objects,
    // not such pairs, and so becomes an array.
    return {{"datas",
             {Entry("pimoletters.png", "https://example.org/pimoletters", GameIdentifier),
              Entry("bubblecolours.png", "https://example.org/bubblecolours", "com.pimogames.bubblecolours"),
              Entry("littlepiano.png", "https://example.org/littlepiano", "com.pimogames.littlepiano")}}};
}

class OnlineTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last, after the engine and the server that use files in it.
    TempFolder folder;  // server/ (its data), data/ (the game's persistent folder), backend.json
    std::unique_ptr<Engine> engine;
    // This pointer and the four after it do not own anything. They point into the current engine's
    // scene and dangle once the engine is reset, so a test must not keep copies of them across
    // StartRun.
    Scene* scene = nullptr;
    GameObject* canvas = nullptr;
    BackendManager* manager = nullptr;
    OrbenoMoreApps* moreApps = nullptr;
    ParentalGate* gate = nullptr;
    // Empty until StartServer. Resetting it closes the port, which is how tests go offline while
    // the settings still hold the address.
    std::optional<LocalBackend> server;

    OnlineTest() {
        Log::SetEcho(false);
        // The published version equals the build's, so a test that publishes nothing else gets no
        // update notice.
        WriteServerData(nlohmann::json{{"Android_Version", std::to_string(PIMO_VERSION_CODE)},
                                       {"Android_StoreURL", "https://example.org/store/pimoletters"}},
                        {{"android", SampleCatalogue()}});
        // Comes after WriteServerData, which creates the target folder. copy_file throws if the
        // folder is missing or the file is already there, so this is done once and not on each
        // publish.
        for (const char* name : {"pimoletters.png", "bubblecolours.png", "littlepiano.png"})
            std::filesystem::copy_file(samplePictures / name, folder.path / "server/storage/Thumbnail/English" / name);
    }

    // Can be called again to publish other data. Both files are written whole, so a caller that
    // changes just the version must pass the catalogue too.
    void WriteServerData(const nlohmann::json& config, const nlohmann::json& database) {
        folder.Write("server/config.json", config.dump());
        folder.Write("server/database.json", database.dump());
        std::filesystem::create_directories(folder.path / "server/storage/Thumbnail/English");
    }

    // emplace destroys a server that is still held before it starts the next one. The new one may
    // have another port, so WriteSettings has to follow.
    void StartServer(std::vector<std::string> flags = {}) { server.emplace(folder.path / "server", std::move(flags)); }

    // The game's settings file for `address`, with both app instances there.
    void WriteSettings(const std::string& address, nlohmann::json extra = nlohmann::json::object()) {
        auto app = [&](const char* project) {
            return nlohmann::json{{"apiKey", LocalBackend::apiKey},
                                  {"appId", std::string("1:1:android:") + project},
                                  {"projectId", project},
                                  {"databaseUrl", address},
                                  {"storageBucket", std::string("gs://") + project}};
        };
        nlohmann::json settings = {{"configUrl", address},
                                   {"configNamespace", "games"},
                                   {"storageUrl", address},
                                   {"storeURL", "https://example.org/fallback-store"},
                                   {"apps", {{"default", app("pimo-test")}, {"FB_MoreApps", app("moreapps-test")}}}};
        // Merges key by key, so {"parentalGate": false} adds one setting and leaves the rest. A
        // null value would remove its key.
        settings.merge_patch(extra);
        folder.Write("backend.json", settings.dump());
    }

    // A run of the game: a new engine over the same persistent folder.
    void StartRun(std::int64_t version = PIMO_VERSION_CODE, int deviceLanguage = 10) {
        // The old engine has to go first: the assignment below would otherwise build the new one
        // while the old one still lived.
        engine.reset();
        engine = std::make_unique<Engine>();
        Log::SetEcho(false);
        Application::SetHeadless(true);
        Application::SetLanguageOverride(deviceLanguage);
        Application::SetPersistentDataPath((folder.path / "data").string());
        // Without the file no path is set, which is the state the test without settings needs.
        if (std::filesystem::exists(folder.path / "backend.json"))
            Application::SetBackendConfigPath((folder.path / "backend.json").string());
        Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
        scene = &engine->ActiveScene();
        EventSystem::Install(*scene);
        canvas = &MakeCanvas(*scene);
        // Called before the panels are instantiated, so that a background comes ahead of them in
        // the canvas.
        PlaceBackground();
        moreApps = scene->Instantiate(MoreAppsPanelTemplate(), canvas).GetComponent<OrbenoMoreApps>();
        scene->Instantiate(MessageBoxTemplate(), canvas);
        // Goes in after the message box; the version tests tap its numerals while the notice is
        // still up.
        gate = scene->Instantiate(ParentalGateTemplate(), canvas).GetComponent<ParentalGate>();
        manager = &scene->CreateObject("BackendManager").AddComponent<BackendManager>();
        manager->version = version;
        manager->timeouts = TestTimeouts();
        scene->Frame(Clock::DefaultStep);
    }

    // A hook for tests that want something behind the panels. StartRun calls it, not the
    // constructor, so an override in a derived fixture is reached.
    virtual void PlaceBackground() {}

    // Members are destroyed in reverse order, which would take the server away before the engine.
    // Resetting here makes the engine go first.
    void TearDown() override { engine.reset(); }

    // Frames of 1/60 s until `done`; false only after a generous wall-clock
    // time, which a hang alone reaches.
    bool FramesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the first frame, so one that already holds runs no frame
        // at all.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            scene->Frame(Clock::DefaultStep);
            // Gives the server and the network real time to answer. A frame moves the game on by
            // about 16.7 ms but may take little more than 2 ms here, so game time can run several
            // times faster than the clock that the limit uses.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool LogHas(const std::string& text) const { return Log::Contains(text); }
    // A line that is exactly `line`.
    static bool LogLine(const std::string& line) {
        // A whole-line match is needed for short values: "1" as a part of a line would be found in
        // many others.
        for (const auto& written : Log::Lines())
            if (written.text == line) return true;
        return false;
    }
    // Text already in the log ends the wait at once, so a test that expects the same line twice
    // clears the log in between.
    bool WaitForLog(const std::string& line) {
        return FramesUntil([&] { return LogHas(line); });
    }
    int CountLog(const std::string& text) const {
        // Counts lines, not occurrences: a line that holds the text twice adds one.
        int count = 0;
        for (const auto& line : Log::Lines()) count += line.text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // The entries the list shows, live ones only, in order.
    std::vector<OrbenoMoreAppsItem*> Entries() const {
        std::vector<OrbenoMoreAppsItem*> entries;
        GameObject& content = moreApps->lg_contentparent->Owner();
        // An entry being destroyed can still be among the children, so it is skipped. The pointers
        // are good until the list changes; ask again after running frames.
        for (std::size_t i = 0; i < content.ChildCount(); ++i)
            if (!content.Child(i).IsDestroying())
                if (auto* item = content.Child(i).GetComponent<OrbenoMoreAppsItem>()) entries.push_back(item);
        return entries;
    }
    std::vector<std::string> EntryBundles() const {
        std::vector<std::string> bundles;
        // An entry without data gives an empty string, which keeps the positions in step with
        // Entries().
        for (auto* item : Entries()) bundles.push_back(item->curData ? item->curData->bundleid : "");
        return bundles;
    }
    bool AllThumbnailsShown() const {
        auto entries = Entries();
        // An empty list must not count as shown, or a wait would end before the first entry
        // arrived.
        if (entries.empty()) return false;
        for (auto* item : entries)
            if (!item->ri_thumbnail->Owner().ActiveSelf() || !item->ri_thumbnail->texture) return false;
        return true;
    }
    std::filesystem::path CacheFile(const std::string& name) const {
        return folder.path / "data/Thumbnail/English" / name;
    }

    // A box that is on with another button group does not count as the notice, nor does a scene
    // without a box.
    bool NoticeShown() {
        MessageBox* box = MessageBox::Instance();
        return box && box->IsOn() && box->btngroups[1]->ActiveSelf();
    }

    // A press and release at the object's centre, through hit-testing.
    void Tap(const GameObject& object) {
        const Vec2 screen = CanvasToScreen(object.Transform().WorldCenter());
        // Press and release go into separate frames. Whatever lies on top at that point receives
        // them, which may not be the object itself.
        scene->input.QueuePointer({Input::PointerEvent::Kind::Down, screen});
        scene->Frame(Clock::DefaultStep);
        scene->input.QueuePointer({Input::PointerEvent::Kind::Up, screen});
        scene->Frame(Clock::DefaultStep);
    }
    void Tap(const std::string& path) {
        GameObject* found = scene->Find(path);
        // A failed assertion leaves this helper but not the test that called it.
        ASSERT_NE(found, nullptr) << path;
        Tap(*found);
    }
    void TapNumeral(int numeral) { Tap(gate->Owner().Path() + "/Image_Card/Button_Numeral" + std::to_string(numeral)); }
    // Taps the numbers the gate asks for, in order; or, not `right`, the
    // first of them and then a numeral other than the second.
    void EnterGate(bool right) {
        // A copy, so the numbers stay put while the taps change the gate.
        const auto asked = gate->Asked();
        if (right) {
            for (int numeral : asked) TapNumeral(numeral);
            return;
        }
        TapNumeral(asked[0]);
        // Any numeral but the second asked will do: for 7, 4, 5 the taps are 7 and 1, for 7, 1, 5
        // they are 7 and 2. Two taps are enough because the wrong one ends the entry.
        TapNumeral(asked[1] == 1 ? 2 : 1);
    }
    const std::vector<std::string>& Opened() const { return Application::OpenedURLs(); }
};
