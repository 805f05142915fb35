/*
 * Runs the remote configuration client against a local server process and checks what can be read
 * after fetches that succeed, fail, stall or are throttled. The fixture writes the server's
 * configuration, and the clients of one test share one data folder, so a later client starts from
 * what an earlier one stored. A value goes through stages: a default set by Client, a fetched
 * value that waits unseen, and the active value after Activate. The Fetch helper pumps the queue
 * until the callback has run, so the tests read as straight code.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/backend/BackendClient.h"
#include "engine/core/Log.h"
#include "tests/engine_backend/LocalBackend.h"

namespace {

using namespace std::chrono_literals;
using Outcome = RemoteConfig::FetchOutcome;
using Status = RemoteConfig::FetchStatus;
using Reason = RemoteConfig::FailureReason;

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        folder.Write(
            "server/config.json",
            R"({"Android_Version": "7", "Android_StoreURL": "https://store.example/pimo", "Greeting": "hello"})");
    }
    void TearDown() override {
        // Checked after every test, so the key has to stay out of the log on error paths as well
        // as on success.
        for (const auto& line : Log::Lines())
            EXPECT_EQ(line.text.find(LocalBackend::apiKey), std::string::npos) << line.text;
    }

    std::unique_ptr<BackendClient> Client(BackendConfig config) {
        BackendClient::Settings settings{std::move(config), folder.path / "data", "1", TestTimeouts()};
        auto client = std::make_unique<BackendClient>(std::move(settings), queue);
        // The default version is 1 and the served one is 7, so a read tells which of the two it
        // came from.
        client->Remote().SetDefaults(
            {{"Android_Version", std::int64_t{1}}, {"Android_StoreURL", std::string("https://default")}});
        return client;
    }

    // Starts a fetch and drains the queue until its callback has run. With an expiration of 0 s no
    // earlier answer is recent enough to be reused. An empty result means the callback did not
    // come within PumpUntil's limit, which is also recorded as a test failure.
    std::optional<Outcome> Fetch(BackendClient& client, std::chrono::seconds expiration = 0s) {
        std::optional<Outcome> outcome;
        client.Remote().Fetch(expiration, [&](Outcome done) { outcome = done; });
        EXPECT_TRUE(PumpUntil(queue, [&] { return outcome.has_value(); }));
        return outcome;
    }

    TempFolder folder;
    MainThreadQueue queue;
};

TEST_F(RemoteConfigTest, FetchedValuesAreReadOnlyOnceActivatedAndKeptForTheNextRun) {
    LocalBackend server(folder.path / "server");
    {
        auto client = Client(server.Config());
        RemoteConfig& remote = client->Remote();
        EXPECT_EQ(remote.GetInt64("Android_Version"), 1);

        // The clock readings before and after the fetch bracket fetchTime, so no exact time has to
        // be known.
        const auto before = std::chrono::system_clock::now();
        EXPECT_EQ(Fetch(*client), Outcome::Completed);
        EXPECT_EQ(remote.LastFetch().status, Status::Success);
        EXPECT_GE(remote.LastFetch().fetchTime, before);
        EXPECT_LE(remote.LastFetch().fetchTime, std::chrono::system_clock::now());
        EXPECT_EQ(remote.GetInt64("Android_Version"), 1) << "read before activation";

        EXPECT_TRUE(remote.Activate());
        EXPECT_FALSE(remote.Activate()) << "nothing new is waiting";
        EXPECT_EQ(remote.GetInt64("Android_Version"), 7);
        EXPECT_EQ(remote.GetString("Android_StoreURL"), "https://store.example/pimo");
        EXPECT_EQ(remote.GetString("Greeting"), "hello");
        // The entry exists as the text "hello", which is no integer, so this read is as empty as
        // that of a missing key.
        EXPECT_EQ(remote.GetInt64("Greeting"), std::nullopt);
        EXPECT_EQ(remote.GetString("Missing"), std::nullopt);
        EXPECT_EQ(remote.GetInt64("Missing"), std::nullopt);

        const auto request = server.Stats()["lastFetch"];
        EXPECT_EQ(request["project"], "pimo-test");
        EXPECT_EQ(request["namespace"], "games");
        EXPECT_EQ(request["body"]["appId"], "1:1:android:test");
        EXPECT_EQ(request["body"]["appVersion"], "1");
        EXPECT_EQ(request["body"]["appInstanceId"], remote.AppInstanceId());
    }
    server.Kill();  // the next run is offline
    auto again = Client(server.Config());
    // This client has neither fetched nor activated anything, so 7 can only come from the shared
    // data folder; the default would give 1.
    EXPECT_EQ(again->Remote().GetInt64("Android_Version"), 7);
    EXPECT_EQ(Fetch(*again), Outcome::Faulted);
    EXPECT_EQ(again->Remote().GetInt64("Android_Version"), 7);
    EXPECT_EQ(again->Remote().LastFetch().reason, Reason::Error);
}

// The whole text must be one signed 64-bit decimal number; a leading plus and surrounding spaces
// are accepted. 9223372036854775807 is read, while one more is refused and not clamped or wrapped.
// 4294967296 is 2 to the power of 32, so it would come out wrong if the value passed through a
// 32-bit integer.
TEST_F(RemoteConfigTest, IntegerReadsTakeOnlyDecimalIntegers) {
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
        {"7", 7},
        {"-1", -1},
        {"4294967296", 4294967296LL},
        {"+5", 5},
        {" 12 ", 12},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"7.0", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"seven", std::nullopt},
        {"", std::nullopt},
        {"+-5", std::nullopt},
        {"5 5", std::nullopt},
    };
    nlohmann::json entries = nlohmann::json::object();
    // The rows get the keys k0 to k14, so the loop at the end finds each answer by its row index.
    for (std::size_t i = 0; i < cases.size(); ++i) entries["k" + std::to_string(i)] = cases[i].first;
    folder.Write("server/config.json", entries.dump());
    LocalBackend server(folder.path / "server");
    auto client = Client(server.Config());
    ASSERT_EQ(Fetch(*client), Outcome::Completed);
    ASSERT_TRUE(client->Remote().Activate());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(client->Remote().GetInt64("k" + std::to_string(i)), cases[i].second)
            << "\"" << cases[i].first << "\"";
}

TEST_F(RemoteConfigTest, ACacheExpirationReusesARecentAnswerAndZeroAlwaysAsks) {
    LocalBackend server(folder.path / "server");
    auto client = Client(server.Config());
    EXPECT_EQ(Fetch(*client, 0s), Outcome::Completed);
    EXPECT_EQ(Fetch(*client, 0s), Outcome::Completed);
    EXPECT_EQ(server.Stats()["fetches"], 2);
    // The last answer is far younger than an hour, so the fetch completes from it and the server's
    // count stays at 2.
    EXPECT_EQ(Fetch(*client, 3600s), Outcome::Completed);
    EXPECT_EQ(server.Stats()["fetches"], 2);
    EXPECT_EQ(client->Remote().LastFetch().status, Status::Success);
    EXPECT_EQ(Fetch(*client, 0s), Outcome::Completed);
    EXPECT_EQ(server.Stats()["fetches"], 3);
}

TEST_F(RemoteConfigTest, FailedFetchesAreReportedAndKeepTheActiveValues) {
    struct Case {
        const char* name;
        nlohmann::json faults;
        std::string logLine;
    };
    // The order matters: the second row sets errorStatus back to 0, so the server answers again
    // and the malformed entry reaches the client.
    const Case cases[] = {
        {"server error", {{"errorStatus", 500}}, "Remote configuration fetch failed: HTTP 500"},
        {"answer of another shape",
         {{"errorStatus", 0}},
         "Remote configuration fetch failed: the entry \"Android_Version\" is not a string"},
    };
    LocalBackend server(folder.path / "server");
    auto client = Client(server.Config());
    ASSERT_EQ(Fetch(*client), Outcome::Completed);
    ASSERT_TRUE(client->Remote().Activate());
    // The version is now a JSON number and not a string. The first row hides this behind HTTP 500,
    // and the second row is refused because of it.
    folder.Write("server/config.json", R"({"Android_Version": 8})");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        server.Faults(test.faults);
        EXPECT_EQ(Fetch(*client), Outcome::Faulted);
        EXPECT_EQ(client->Remote().LastFetch().status, Status::Failure);
        EXPECT_EQ(client->Remote().LastFetch().reason, Reason::Error);
        EXPECT_TRUE(Log::Contains(test.logLine));
        // A failed fetch leaves nothing waiting, so there is nothing to activate and 7 stays in
        // force.
        EXPECT_FALSE(client->Remote().Activate());
        EXPECT_EQ(client->Remote().GetInt64("Android_Version"), 7);
    }
}

TEST_F(RemoteConfigTest, ThrottlingLastsUntilTheRetryAfterTime) {
    LocalBackend server(folder.path / "server", {"--throttle", "120"});
    auto client = Client(server.Config());
    const auto before = std::chrono::system_clock::now();
    EXPECT_EQ(Fetch(*client), Outcome::Faulted);
    const auto& info = client->Remote().LastFetch();
    EXPECT_EQ(info.status, Status::Failure);
    EXPECT_EQ(info.reason, Reason::Throttled);
    // The 120 s count from some moment during the fetch, so the end lies between the two clock
    // readings, each plus 120 s.
    EXPECT_GE(info.throttledUntil, before + 120s);
    EXPECT_LE(info.throttledUntil, std::chrono::system_clock::now() + 120s);

    // Until then the client does not ask again, even once the server would answer.
    server.Faults({{"throttleSeconds", -1}});
    EXPECT_EQ(Fetch(*client), Outcome::Faulted);
    EXPECT_EQ(client->Remote().LastFetch().reason, Reason::Throttled);
    // The count stays at 1 because the client refused the second fetch by itself, without a
    // request.
    EXPECT_EQ(server.Stats()["fetches"], 1);
    EXPECT_EQ(client->Remote().GetInt64("Android_Version"), 1);
}

// Without a limit on load, a bad saved time could block fetching for years. Each value is put into
// status, reason, throttledUntil and fetchTime alike, so loading has to cope with fractions and
// with numbers out of range: 18446744073709551615 does not fit a signed 64-bit integer, and 1e300
// fits no integer type. Whatever was stored, the throttle may end at most seven days ahead.
TEST_F(RemoteConfigTest, ASavedThrottleFarAheadLastsNoLongerThanAServerMayAsk) {
    LocalBackend server(folder.path / "server");
    for (const char* until : {"2090000000000", "253402300799000", "9223372036854775807", "-9223372036854775807",
                              "1e300", "-1e300", "18446744073709551615", "2090000000000.5"}) {
        SCOPED_TRACE(until);
        folder.Write("data/" + std::string(BackendClient::remoteConfigFile),
                     std::string(R"({"appInstanceId": "a", "status": )") + until + R"(, "reason": )" + until +
                         R"(, "throttledUntil": )" + until + R"(, "fetchTime": )" + until + "}");
        auto client = Client(server.Config());
        EXPECT_LE(client->Remote().LastFetch().throttledUntil, std::chrono::system_clock::now() + 7 * 24h);
    }
}

TEST_F(RemoteConfigTest, OfflineOrRefusedFetchesFailAndTheDefaultsStay) {
    LocalBackend server(folder.path / "server");
    const std::string address = server.Address();
    // This client gets an answer, HTTP 400, while the offline one below gets none. Both report
    // Faulted, and as neither received any values, the defaults remain readable.
    auto wrongKey = Client(LocalBackend::ConfigFor(address, "another-key"));
    EXPECT_EQ(Fetch(*wrongKey), Outcome::Faulted);
    EXPECT_TRUE(Log::Contains("Remote configuration fetch failed: HTTP 400"));
    EXPECT_FALSE(Log::Contains("another-key"));

    server.Kill();
    auto offline = Client(LocalBackend::ConfigFor(address));
    EXPECT_EQ(Fetch(*offline), Outcome::Faulted);
    EXPECT_EQ(offline->Remote().LastFetch().reason, Reason::Error);
    EXPECT_FALSE(offline->Remote().Activate());
    EXPECT_EQ(offline->Remote().GetInt64("Android_Version"), 1);
    EXPECT_EQ(offline->Remote().GetString("Android_StoreURL"), "https://default");
}

TEST_F(RemoteConfigTest, TheDependencyCheckNamesWhatIsMissing) {
    LocalBackend server(folder.path / "server");
    struct Case {
        BackendConfig config;
        const char* status;
    };
    // An address without apps counts as missing, whereas a value of the wrong type counts as
    // invalid.
    const Case cases[] = {
        {server.Config(), "Available"},
        {BackendConfig{}, "UnavailableMissing"},
        {BackendConfig::Parse(R"({"configUrl": "http://127.0.0.1:1"})"), "UnavailableMissing"},
        {BackendConfig::Parse(R"({"configUrl": 1})"), "UnavailableInvalid"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.status);
        auto client = Client(test.config);
        std::optional<BackendClient::Status> status;
        client->CheckDependencies([&](BackendClient::Status checked) { status = checked; });
        EXPECT_FALSE(status) << "answers through the queue";
        ASSERT_TRUE(PumpUntil(queue, [&] { return status.has_value(); }));
        EXPECT_STREQ(BackendClient::StatusName(*status), test.status);
        // Without a usable configuration a fetch still has to call back with a failure and not
        // leave its caller waiting.
        if (*status != BackendClient::Status::Available) {
            EXPECT_EQ(Fetch(*client), Outcome::Faulted);
        }
    }
}

TEST_F(RemoteConfigTest, DroppingTheClientDuringAStalledFetchReturnsAtOnceAndDropsTheCallback) {
    LocalBackend server(folder.path / "server", {"--never-finish"});
    auto client = Client(server.Config());
    bool called = false;
    client->Remote().Fetch(0s, [&](Outcome) { called = true; });
    // Waiting for the server's count makes sure the client is dropped while its request is under
    // way. The server has to answer Stats while it holds the fetch open.
    ASSERT_TRUE(PumpUntil(queue, [&] { return server.Stats()["fetches"] == 1; }));

    const auto start = std::chrono::steady_clock::now();
    client.reset();
    // The request limit is 5 s, so returning within 1 s shows that the transfer is cancelled and
    // not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    // A callback that was already queued would run in this drain and set `called`.
    queue.Drain();
    EXPECT_FALSE(called);
}

TEST_F(RemoteConfigTest, AStalledAnswerEndsAtTheRequestDeadline) {
    LocalBackend server(folder.path / "server", {"--never-finish"});
    BackendClient::Settings settings{server.Config(), folder.path / "data", "1", TestTimeouts()};
    // Client() always uses the 5 s limit, so the settings are built by hand here. The silence
    // limit is still 5 s, which leaves the 500 ms request deadline to end the fetch.
    settings.timeouts.request = 500ms;
    BackendClient client(std::move(settings), queue);
    std::optional<Outcome> outcome;
    client.Remote().Fetch(0s, [&](Outcome done) { outcome = done; });
    ASSERT_TRUE(PumpUntil(queue, [&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, Outcome::Faulted);
    EXPECT_EQ(client.Remote().LastFetch().reason, Reason::Error);
}

}  // namespace
