/*
 * Carries one chain of callbacks from the start-up check to the update notice. Check builds the
 * client and asks for its dependencies; OnDependencies sets the defaults, starts the fetch and
 * shares the client with the catalogue; FetchComplete activates what came and compares versions.
 * An empty client means nothing is running, either before Check or after failed dependencies. The
 * steps after OnDependencies use it without a test because they are reached only once it exists.
 */
#include "online/BackendManager.h"

#include <ctime>

#include "dialogs/MessageBox.h"
#include "engine/app/Application.h"
#include "engine/core/Callback.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "online/OrbenoMoreApps.h"
#include "online/ParentalGate.h"

namespace {

std::string TimeText(RemoteConfig::Time time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    // A four-digit year gives 23 characters and a terminator, which fit the 32 bytes.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

}  // namespace

void BackendManager::Check() {
    if (client) return;  // once per run
    BackendConfig config =
        BackendConfig::Load({Application::BackendConfigPath(), Application::PersistentDataPath(), Resources::Root()});
    // Has to be read before config is moved into the settings below. An address set in the scene
    // wins over the file's.
    if (storeURL.empty()) storeURL = config.storeURL;
    if (ParentalGate* gate = OwnerScene().FindObjectOfType<ParentalGate>()) gate->required = config.parentalGate;

    BackendClient::Settings settings{std::move(config), Application::PersistentDataPath(), std::to_string(version),
                                     timeouts};
    client = std::make_shared<BackendClient>(std::move(settings), OwnerScene().mainThread);
    client->CheckDependencies(Callback<BackendClient::Status>(this, &BackendManager::OnDependencies));
}

void BackendManager::OnDependencies(BackendClient::Status status) {
    if (status != BackendClient::Status::Available) {
        Log::Error(std::string("Could not resolve all Backend dependencies: ") + BackendClient::StatusName(status));
        // Without a client FetchDataAsync does nothing, and a later Check may start over.
        client.reset();
        return;
    }
    InitializeBackend();
    FetchDataAsync();
    if (OrbenoMoreApps* catalogue = MoreApps()) catalogue->Init(client);
}

void BackendManager::InitializeBackend() {
    // Set before the fetch, so CheckVersion has values to read when nothing is published; this
    // build's own version then compares equal and raises no notice.
    client->Remote().SetDefaults({{Key_Version, version}, {Key_URL, storeURL}});
    Log::Info("RemoteConfig configured and ready!");
}

void BackendManager::FetchDataAsync() {
    if (!client) return;
    Log::Info("Fetching data...");
    client->Remote().Fetch(std::chrono::seconds(0),
                           Callback<RemoteConfig::FetchOutcome>(this, &BackendManager::FetchComplete));
}

void BackendManager::FetchComplete(RemoteConfig::FetchOutcome outcome) {
    Log::Info(outcome == RemoteConfig::FetchOutcome::Faulted ? "Fetch encountered an error."
                                                             : "Fetch completed successfully!");
    RemoteConfig& remote = client->Remote();
    const RemoteConfig::FetchInfo& info = remote.LastFetch();
    switch (info.status) {
        case RemoteConfig::FetchStatus::Pending: Log::Info("Latest Fetch call still pending."); break;
        case RemoteConfig::FetchStatus::Failure:
            if (info.reason == RemoteConfig::FailureReason::Throttled)
                Log::Info("Fetch throttled until " + TimeText(info.throttledUntil));
            else if (info.reason == RemoteConfig::FailureReason::Error)
                Log::Info("Fetch failed for unknown reason");
            break;
        case RemoteConfig::FetchStatus::Success:
            // Fetched values take effect on activation, so this comes before CheckVersion.
            remote.Activate();
            Log::Info("Remote data loaded and ready (last fetch time " + TimeText(remote.LastFetch().fetchTime) + ").");
            break;
    }
    // Runs after a failed fetch too, on the values already active or the defaults.
    CheckVersion();
}

void BackendManager::CheckVersion() {
    const std::optional<std::int64_t> remote = client->Remote().GetInt64(Key_Version);
    if (!remote) {
        Log::Error(std::string("The published \"") + Key_Version +
                   "\" is not a whole number; the version is not compared");
        return;
    }
    // A build 12 against a published 13 raises the notice; 13 against 13, or a newer build, does
    // not.
    if (version < *remote) {
        Log::Info("업데이트 필요");
        if (MessageBox* box = MessageBox::Instance())
            box->AddMessageByKey("UIText_VersionUpdate", MessageBox::Type::OK,
                                 Callback<bool>(this, &BackendManager::Resp_Update));
    }
    Log::Info(std::to_string(*remote));
}

void BackendManager::Resp_Update(bool) {
    ParentalGate::OpenURL(client->Remote().GetString(Key_URL).value_or(storeURL));
    // The same message is queued again with the same handler, so the notice is back after each
    // answer. The answer itself is not looked at.
    if (MessageBox* box = MessageBox::Instance())
        box->AddMessageByKey("UIText_VersionUpdate", MessageBox::Type::OK,
                             Callback<bool>(this, &BackendManager::Resp_Update));
}

OrbenoMoreApps* BackendManager::MoreApps() {
    if (!moreApps) moreApps = OwnerScene().FindObjectOfType<OrbenoMoreApps>();
    return moreApps.Get();
}
