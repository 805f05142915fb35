// A catalogue from the database all the way into the lobby's more-apps list:
// each input line is one event of the catalogue's stream (the first a put
// of the whole node, the rest patches), read by the database, handed to the
// list, built into entries and their thumbnails downloaded, decoded and
// shown in the open panel. However long, busy or strange the catalogue,
// the list keeps to its entry cap and its thumbnails to their budget; a
// blow-up in memory is a finding by the fuzzer's allocation limit.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/backend/BackendClient.h"
#include "engine/backend/HttpWorker.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "online/OrbenoMoreApps.h"
#include "online/OrbenoMoreAppsItem.h"
#include "scene/MoreAppsPanelTemplate.h"
#include "scene/SceneKit.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {
// The server of one input: the catalogue's stream once, then silence; every
// download the same small picture. Answers run on the main thread, from
// Answer, the way the real worker's run on its own.
class ReplayedServer final : public HttpWorker {
public:
    ReplayedServer(std::string stream, std::string picture) : stream(std::move(stream)), picture(std::move(picture)) {}
    bool Ready() const override { return true; }
    Id Start(Request request, std::chrono::milliseconds) override {
        pending.emplace(next, std::move(request));
        return next++;
    }
    void Cancel(Id id) override { pending.erase(id); }

    void Answer() {
        std::vector<Id> ids;
        for (const auto& [id, request] : pending) ids.push_back(id);
        for (Id id : ids) {
            auto found = pending.find(id);
            if (found == pending.end()) continue;
            Request request = std::move(found->second);
            pending.erase(found);
            if (request.onData) {  // the catalogue's stream: stays open
                if (!streamed && !request.onData(stream)) continue;
                streamed = true;
                open.push_back(std::move(request));
                continue;
            }
            Response response;
            response.status = 200;
            response.body = picture;
            if (request.onDone) request.onDone(std::move(response));
        }
    }

private:
    std::string stream, picture;
    bool streamed = false;
    Id next = 1;
    std::map<Id, Request> pending;
    std::vector<Request> open;
};

std::string EventsOf(const std::string& input) {
    std::istringstream lines(input);
    std::string events;
    bool first = true;
    for (std::string line; std::getline(lines, line); first = false) {
        for (char& c : line)
            if (c == '\r') c = ' ';
        events += std::string("event: ") + (first ? "put" : "patch") + "\ndata: {\"path\": \"/\", \"data\": " + line +
                  "}\n\n";
    }
    return events;
}

std::string Picture() {
    std::ifstream in(std::filesystem::path(PIMO_SOURCE_DIR) / "tests/fuzz/thumbnail/tiny-rgba.png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

BackendConfig Config() {
    BackendConfig config;
    config.problem = BackendConfig::Problem::None;
    config.storageUrl = "http://catalogue.invalid";
    config.apps[OrbenoMoreApps::appName] = {"key", "1:1:android:moreapps", "moreapps", "http://catalogue.invalid",
                                            "gs://moreapps"};
    return config;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string picture = Picture();
    if (picture.empty()) std::abort();
    EmptyFuzzFolder();
    Engine engine;
    Log::SetEcho(false);
    Application::SetHeadless(true);
    Application::SetPersistentDataPath(FuzzFolder().string());
    Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
    Scene& scene = engine.ActiveScene();
    EventSystem::Install(scene);
    GameObject& canvas = MakeCanvas(scene);
    auto* list = scene.Instantiate(MoreAppsPanelTemplate(), &canvas).GetComponent<OrbenoMoreApps>();
    if (!list) std::abort();

    auto server =
        std::make_shared<ReplayedServer>(EventsOf(std::string(reinterpret_cast<const char*>(data), size)), picture);
    BackendClient::Settings settings{Config(), FuzzFolder(), "1", {}, server};
    auto client = std::make_shared<BackendClient>(std::move(settings), scene.mainThread);
    list->Init(client);
    list->Open();
    for (int frame = 0; frame < 60; ++frame) {
        server->Answer();
        scene.Frame(Clock::DefaultStep);
        std::this_thread::sleep_for(std::chrono::microseconds(200));  // the background reads and decodes
    }
    std::size_t entries = 0, thumbnailBytes = 0;
    for (OrbenoMoreAppsItem* item : scene.FindObjectsOfType<OrbenoMoreAppsItem>()) {
        ++entries;
        thumbnailBytes += item->ThumbnailBytes();
    }
    if (entries > OrbenoMoreApps::maxEntries || thumbnailBytes > OrbenoMoreApps::thumbnailBudget) std::abort();
    list->Close();
    return 0;
}
