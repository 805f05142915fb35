/*
 * Checks the development server's sample data by serving that folder unchanged and reading it
 * through BackendClient. The first test follows one chain: activate the configuration, receive the
 * catalogue from the database, then download the picture that each catalogue entry names. The
 * second loads the sample client configuration and needs no server.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "content/GameIdentity.h"
#include "engine/backend/BackendClient.h"
#include "tests/engine_backend/LocalBackend.h"

namespace {

using namespace std::chrono_literals;

const std::filesystem::path sample = std::filesystem::path(PIMO_SOURCE_DIR) / "tools/backend-server/sample";

// The sample folder, served as it is, is what a developer sees in the game.
TEST(SampleData, ServesThisBuildsVersionAndACatalogueWithItsThumbnails) {
    TempFolder data;
    MainThreadQueue queue;
    LocalBackend server(sample);
    // The client gets a temporary data folder, so the state it saves stays out of the sample
    // folder.
    BackendClient client({server.Config(), data.path, "1", TestTimeouts()}, queue);

    std::optional<RemoteConfig::FetchOutcome> outcome;
    client.Remote().Fetch(0s, [&](RemoteConfig::FetchOutcome done) { outcome = done; });
    ASSERT_TRUE(PumpUntil(queue, [&] { return outcome.has_value(); }));
    ASSERT_TRUE(client.Remote().Activate());
    EXPECT_EQ(client.Remote().GetInt64("Android_Version"), PIMO_VERSION_CODE);
    EXPECT_TRUE(client.Remote().GetString("Android_StoreURL").value_or("").starts_with("https://"));

    std::optional<DatabaseEvent> catalogue;
    auto subscription = client.DefaultApp().RealtimeDatabase().Listen(
        "/android", [&](const DatabaseEvent& event) { catalogue = event; });
    ASSERT_TRUE(PumpUntil(queue, [&] { return catalogue.has_value(); }));
    ASSERT_TRUE(catalogue->json);
    const auto datas = nlohmann::json::parse(*catalogue->json)["datas"];
    ASSERT_EQ(datas.size(), 3u);
    int ours = 0;
    for (const auto& entry : datas) {
        SCOPED_TRACE(entry.dump());
        // A match adds 1, so the check after the loop catches a duplicate entry as well as a
        // missing one.
        ours += entry["bundleid"] == GameIdentifier;
        EXPECT_TRUE(entry["url"].get<std::string>().starts_with("https://"));
        std::optional<FileStorage::Result> picture;
        client.DefaultApp().Storage().Download("/Thumbnail/English/" + entry["thumbnail"].get<std::string>(),
                                               4u * 1024 * 1024,
                                               [&](const FileStorage::Result& done) { picture = done; });
        ASSERT_TRUE(PumpUntil(queue, [&] { return picture.has_value(); }));
        EXPECT_TRUE(picture->Ok()) << picture->message;
        // Success alone would accept any bytes, so the download must also begin with the
        // eight-byte PNG signature.
        EXPECT_TRUE(std::string(picture->bytes.begin(), picture->bytes.end()).starts_with("\x89PNG\r\n\x1a\n"));
    }
    EXPECT_EQ(ours, 1) << "the game itself is one of the entries";
}

TEST(SampleData, TheSampleClientConfigurationPointsAtLoopback) {
    auto config = BackendConfig::Load({sample / "backend.json", {}, {}});
    ASSERT_EQ(config.problem, BackendConfig::Problem::None) << config.error;
    EXPECT_TRUE(config.NamesEndpoints());
    ASSERT_NE(config.App("FB_MoreApps"), nullptr);
    // Equal addresses collapse in the set, so each is tested once. The prefix ends in a colon, so
    // a longer host that merely begins the same way does not pass.
    std::set<std::string> addresses = {config.configUrl, config.storageUrl};
    for (const auto& [name, app] : config.apps) addresses.insert(app.databaseUrl);
    for (const auto& address : addresses) EXPECT_TRUE(address.starts_with("http://127.0.0.1:")) << address;
}

}  // namespace
