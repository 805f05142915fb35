/*
 * Runs database subscriptions of a BackendClient against a local server and checks which events
 * reach the listener. A test starts a server on the files SetUp wrote, listens on a path, changes
 * data or faults through the server, and reads the events the fixture collected. Events wait in
 * the queue and are recorded only when the test pumps or drains it. The tests cover merged
 * changes, reopening after a cut or silence, errors that end a subscription, and prompt teardown.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/BackendClient.h"
#include "engine/core/Log.h"
#include "tests/engine_backend/LocalBackend.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// nlohmann::json takes a brace list made only of pairs with a string first as an object, and other
// lists as arrays. "datas" is therefore an array of two objects.
const json catalogue = {{"datas",
                         {{{"thumbnail", "a.png"}, {"url", "https://a"}, {"bundleid", "com.a"}},
                          {{"thumbnail", "b.png"}, {"url", "https://b"}, {"bundleid", "com.b"}}}}};

class DatabaseTest : public ::testing::Test {
protected:
    // The files must exist before a test starts its server on this folder. "other" is a sibling of
    // the node under test, there to show that changes outside it stay silent.
    void SetUp() override {
        Log::Clear();
        folder.Write("server/database.json", json{{"android", catalogue}, {"other", 1}}.dump());
    }

    std::unique_ptr<BackendClient> Client(const LocalBackend& server) {
        BackendClient::Settings settings{server.Config(), folder.path / "data", "1", TestTimeouts()};
        return std::make_unique<BackendClient>(std::move(settings), queue);
    }

    // The callback writes to the fixture, which outlives the subscriptions because the tests hold
    // them as local variables.
    DatabaseSubscription Listen(BackendClient& client, const std::string& path) {
        return client.DefaultApp().RealtimeDatabase().Listen(
            path, [this](const DatabaseEvent& event) { events.push_back(event); });
    }

    // The value delivered as event `index`, once it arrives.
    json ValueAt(std::size_t index) {
        // The index counts from 0, so event 1 needs a size of at least 2.
        EXPECT_TRUE(PumpUntil(queue, [&] { return events.size() > index; })) << "no event " << index;
        // A timeout, a failed event and an absent node all come back as null. Tests that must tell
        // these apart look at events directly.
        if (events.size() <= index || events[index].Failed() || !events[index].json) return nullptr;
        return json::parse(*events[index].json);
    }

    TempFolder folder;
    MainThreadQueue queue;
    std::vector<DatabaseEvent> events;
};

TEST_F(DatabaseTest, DeliversTheNodeAndEveryChange) {
    LocalBackend server(folder.path / "server");
    auto client = Client(server);
    auto subscription = Listen(*client, "/android");
    EXPECT_EQ(ValueAt(0), catalogue);

    // Only one leaf is written, yet the event carries the whole node with that leaf merged in.
    server.Admin("PUT", "/admin/database/android/datas/1/url", "https://new");
    json expected = catalogue;
    expected["datas"][1]["url"] = "https://new";
    EXPECT_EQ(ValueAt(1), expected);
    // Guards against the server turning the list into an object with the keys "0" and "1" when an
    // element is written by index.
    EXPECT_EQ(server.Admin("GET", "/android.json"), expected) << "the server's own copy keeps the list";

    server.Admin("PATCH", "/admin/database/android", {{"title", "More"}});
    expected["title"] = "More";
    EXPECT_EQ(ValueAt(2), expected);

    // A change elsewhere is not this node's; a change above it replaces it.
    server.Admin("PUT", "/admin/database/other", 2);
    // The array is spelled out because braces around a single element do not reliably make one. If
    // the write to "other" had caused an event, that event would sit at index 3 and the next check
    // would fail.
    server.Admin("PUT", "/admin/database", {{"android", {{"datas", json::array({{{"url", "https://c"}}})}}}});
    EXPECT_EQ(ValueAt(3), (json{{"datas", json::array({{{"url", "https://c"}}})}}));

    server.Admin("PUT", "/admin/database/android", nullptr);
    // ValueAt would return null for a failure as well, so the removal is checked on the event
    // itself.
    ASSERT_TRUE(PumpUntil(queue, [&] { return events.size() > 4; }));
    EXPECT_FALSE(events[4].Failed());
    EXPECT_EQ(events[4].json, std::nullopt) << "the node is gone";
    EXPECT_EQ(events.size(), 5u);
}

TEST_F(DatabaseTest, ChangesFasterThanTheMainThreadTakesThemArriveAsTheNewestOnly) {
    LocalBackend server(folder.path / "server");
    auto client = Client(server);
    auto subscription = Listen(*client, "/android");
    ASSERT_EQ(ValueAt(0), catalogue);
    constexpr int changes = 60;
    // Nothing drains the queue in this loop, so the changes pile up as they would behind a busy
    // main thread.
    for (int i = 1; i <= changes; ++i) server.Admin("PUT", "/admin/database/android/datas/1/url", std::to_string(i));
    // A busy main thread: it looks only now and then.
    json expected = catalogue;
    expected["datas"][1]["url"] = std::to_string(changes);
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    // The tests before the parse keep it from reading an empty list or an event without a value.
    while ((events.empty() || !events.back().json || json::parse(*events.back().json) != expected) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(200ms);
        queue.Drain();
    }
    ASSERT_EQ(json::parse(*events.back().json), expected);
    // With 60 changes the bound is 1 + 15 = 16 events, the first value included; one event per
    // change would give 61.
    EXPECT_LT(events.size(), 1u + changes / 4) << "one value per look, not one per change";
}

TEST_F(DatabaseTest, AnAbsentNodeGivesNoJson) {
    LocalBackend server(folder.path / "server");
    auto client = Client(server);
    auto subscription = Listen(*client, "/nothing/here");
    ASSERT_TRUE(PumpUntil(queue, [&] { return !events.empty(); }));
    EXPECT_FALSE(events[0].Failed());
    EXPECT_EQ(events[0].json, std::nullopt);
}

TEST_F(DatabaseTest, ACutStreamIsOpenedAgainAndDeliversWhatChangedMeanwhile) {
    LocalBackend server(folder.path / "server", {"--cut-after", "1"});
    auto client = Client(server);
    auto subscription = Listen(*client, "/android");
    EXPECT_EQ(ValueAt(0), catalogue);
    server.Admin("PUT", "/admin/database/android/title", "Again");
    json expected = catalogue;
    expected["title"] = "Again";
    // A reopened stream that brings the same value again must not count as an event, or index 1
    // could hold the old catalogue.
    EXPECT_EQ(ValueAt(1), expected);
    // Shows that the stream really was opened again, and the loop below that the listener was not
    // told of the cut.
    EXPECT_GE(server.Stats()["streamConnections"], 2);
    for (const auto& event : events) EXPECT_FALSE(event.Failed()) << event.error;
}

TEST_F(DatabaseTest, ASilentStreamIsCaughtByTheReadTimeoutAndOpenedAgain) {
    LocalBackend server(folder.path / "server", {"--never-finish"});
    auto client = Client(server);
    auto subscription = Listen(*client, "/android");
    // A second connection means the client gave up on the first, silent one by itself.
    ASSERT_TRUE(PumpUntil(queue, [&] { return server.Stats()["streamConnections"] >= 2; }));
    // Lifted while the client keeps trying, so a later connection can deliver the value.
    server.Faults({{"neverFinish", false}});
    EXPECT_EQ(ValueAt(0), catalogue);
}

TEST_F(DatabaseTest, KeepAlivesKeepTheStreamOpenWithoutAValue) {
    LocalBackend server(folder.path / "server", {"--keep-alive-only", "--keep-alive-ms", "100"});
    auto client = Client(server);
    auto subscription = Listen(*client, "/android");
    ASSERT_TRUE(PumpUntil(queue, [&] { return server.Stats()["streamConnections"] == 1; }));
    PumpFor(queue, 1500ms);  // longer than the stream's silence timeout
    // Still one connection: keep-alives count as activity, or the silence timeout would have
    // forced a new one.
    EXPECT_EQ(server.Stats()["streamConnections"], 1);
    EXPECT_TRUE(events.empty());
}

// Errors the server declares final are treated differently from a cut stream: the listener gets
// one error and the client does not connect again. The text sent with cancel becomes part of the
// message, while the text sent with auth_revoked does not.
TEST_F(DatabaseTest, CancelAuthRevokedAndRefusalsEndTheSubscriptionWithAnError) {
    struct Case {
        const char* name;
        std::function<void(const LocalBackend&)> trigger;
        std::string error;
    };
    const Case cases[] = {
        {"cancel",
         [](const LocalBackend& server) {
             server.Admin("POST", "/admin/event", {{"event", "cancel"}, {"data", "Permission denied"}});
         },
         "the database cancelled the subscription: Permission denied"},
        {"auth_revoked",
         [](const LocalBackend& server) {
             server.Admin("POST", "/admin/event", {{"event", "auth_revoked"}, {"data", "token expired"}});
         },
         "the database revoked the subscription's authorisation"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The list belongs to the fixture and is shared by the cases, so it is emptied to make
        // index 0 the first value of this one.
        events.clear();
        // Frequent keep-alives let the server see soon that the client hung up.
        LocalBackend server(folder.path / "server", {"--keep-alive-ms", "100"});
        auto client = Client(server);
        auto subscription = Listen(*client, "/android");
        EXPECT_EQ(ValueAt(0), catalogue);
        test.trigger(server);
        ASSERT_TRUE(PumpUntil(queue, [&] { return events.size() > 1; }));
        EXPECT_EQ(events[1].error, test.error);
        EXPECT_TRUE(PumpUntil(queue, [&] { return server.Stats()["openStreams"] == 0; }));
        EXPECT_EQ(server.Stats()["streamConnections"], 1) << "not opened again";
    }

    events.clear();
    LocalBackend refusing(folder.path / "server", {"--error-status", "401"});
    auto client = Client(refusing);
    auto subscription = Listen(*client, "/android");
    ASSERT_TRUE(PumpUntil(queue, [&] { return !events.empty(); }));
    // The refusal is the very first event, as no value came before it.
    EXPECT_EQ(events[0].error, "HTTP 401: fault switched on: every answer is 401");
    // Gives an unwanted reconnection time to show up in the count.
    PumpFor(queue, 300ms);
    EXPECT_EQ(refusing.Stats()["streamConnections"], 1) << "not opened again";
}

TEST_F(DatabaseTest, DroppingTheSubscriptionClosesTheStreamAndDropsWaitingNotifications) {
    LocalBackend server(folder.path / "server", {"--keep-alive-ms", "100"});
    auto client = Client(server);
    auto subscription = Listen(*client, "/android");
    // The first value waits in the queue, not yet drained.
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (queue.Empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    ASSERT_FALSE(queue.Empty());
    subscription.Stop();
    EXPECT_FALSE(subscription.Active());
    // The notification was already queued when Stop was called, so this drain shows that stopping
    // also silences what is waiting.
    queue.Drain();
    EXPECT_TRUE(events.empty());

    EXPECT_TRUE(PumpUntil(queue, [&] { return server.Stats()["openStreams"] == 0; }));
    server.Admin("PUT", "/admin/database/android/title", "Unseen");
    PumpFor(queue, 200ms);
    EXPECT_TRUE(events.empty());
}

TEST_F(DatabaseTest, DroppingTheClientWithAnOpenStreamReturnsAtOnce) {
    LocalBackend server(folder.path / "server", {"--keep-alive-only", "--keep-alive-ms", "100"});
    auto client = Client(server);
    auto subscription = Listen(*client, "/android");
    ASSERT_TRUE(PumpUntil(queue, [&] { return server.Stats()["streamConnections"] == 1; }));
    // Only the reset is timed. Under a second means that destroying the client does not wait for
    // the open stream to end.
    const auto start = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    subscription.Stop();  // after its client: still safe
    queue.Drain();
    EXPECT_TRUE(events.empty());
}

}  // namespace
