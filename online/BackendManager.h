#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/backend/BackendClient.h"
#include "engine/backend/BackendTimeouts.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class OrbenoMoreApps;

// The online services of one run: checks that they can be used, fetches
// the published configuration and, when it names a newer version than this
// build, keeps a notice up whose OK leads to the store page. It also starts
// the more-apps catalogue. Everything continues on the main thread.
class BackendManager : public Component {
public:
    static constexpr const char* Key_Version = "Android_Version";
    static constexpr const char* Key_URL = "Android_StoreURL";

    // This build's version, on the scale the configuration publishes.
    std::int64_t version = PIMO_VERSION_CODE;
    // The store page when none is published; the settings file's unless the scene sets one.
    std::string storeURL;
    BackendTimeouts timeouts;

    // Starts everything and returns at once; called once, when the splash video ends.
    void Check();
    // Starts a fetch of the configuration; its end runs FetchComplete.
    void FetchDataAsync();

private:
    std::shared_ptr<BackendClient> client;
    Ref<OrbenoMoreApps> moreApps;

    OrbenoMoreApps* MoreApps();
    void OnDependencies(BackendClient::Status status);
    void InitializeBackend();
    void FetchComplete(RemoteConfig::FetchOutcome outcome);
    void CheckVersion();
    void Resp_Update(bool answer);
};
