/*
 * Publishes a version on the server, runs the game as a build of a given version and checks
 * whether the update notice comes up. Each run goes through settings, StartRun and Check, after
 * which the fetch and the comparison report themselves in the log. The compared value is logged as
 * a line of its own, which tells a test that the decision has been made. Values from a successful
 * fetch stay in the persistent folder and carry over to later runs unless a test removes it.
 */
#include <cstdint>
#include <string>

#include "tests/online/OnlineTest.h"

namespace {

using nlohmann::json;

class VersionCheckTest : public OnlineTest {
protected:
    // Rewrites the server's files; the tests call it before they start the server that is to
    // publish the value.
    void Publish(const std::string& version, const std::string& storeURL = "https://example.org/store/pimoletters") {
        WriteServerData({{"Android_Version", version}, {"Android_StoreURL", storeURL}},
                        {{"android", SampleCatalogue()}});
    }

    // Starts the services and waits until the published value has been compared.
    void CheckAgainst(std::int64_t version, const std::string& expectedValueLine) {
        // The order is fixed: the address is known once the server is up, and StartRun needs the
        // settings file to be there.
        StartServer();
        WriteSettings(server->Address());
        StartRun(version);
        manager->Check();
        ASSERT_TRUE(WaitForLog("Fetch completed successfully!"));
        // Waits for the comparison and not just the fetch; otherwise a check that no notice is
        // shown could pass too early.
        ASSERT_TRUE(FramesUntil([&] { return LogLine(expectedValueLine); })) << "no line " << expectedValueLine;
    }
};

TEST_F(VersionCheckTest, OnlyAHigherPublishedVersionPutsUpTheNotice) {
    struct Case {
        std::int64_t version;
        const char* published;
        bool notice;
    };
    const Case cases[] = {
        {1, "1", false},          // equal
        {1, "2", true},           // one higher
        {5, "4", false},          // the build is newer
        {1, "-1", false},         // signed: -1 is lower, not a huge number
        {0, "4294967296", true},  // 2^32 is not cut to 0
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string("version ") + std::to_string(test.version) + ", published " + test.published);
        Publish(test.published);
        // Lines from the case before would satisfy the waits at once and be mistaken for this
        // case's result.
        Log::Clear();
        CheckAgainst(test.version, test.published);
        EXPECT_TRUE(LogHas("RemoteConfig configured and ready!"));
        EXPECT_TRUE(LogHas("Fetching data..."));
        EXPECT_TRUE(LogHas("Remote data loaded and ready (last fetch time "));
        EXPECT_EQ(LogHas("업데이트 필요"), test.notice);
        EXPECT_EQ(NoticeShown(), test.notice);
        server.reset();
    }
}

TEST_F(VersionCheckTest, OkOpensTheStorePageThroughTheGateAndTheNoticeReturns) {
    Publish("2");
    CheckAgainst(1, "2");
    ASSERT_TRUE(NoticeShown());
    EXPECT_EQ(MessageBox::Instance()->txt_msg->GetText(),
              "A new version is available. Please update the app in the store.");

    Tap("Canvas/MessageBox/Image_Card/Group_OK/Button_OK");
    EXPECT_TRUE(NoticeShown()) << "the notice comes back at once";
    ASSERT_TRUE(gate->IsAsking()) << "a grown-up is asked first";
    EXPECT_EQ(gate->PendingURL(), "https://example.org/store/pimoletters");
    EXPECT_TRUE(Opened().empty());

    // The numerals are tapped while the notice is still up, so the gate must take the presses.
    EnterGate(true);
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://example.org/store/pimoletters"});
    EXPECT_FALSE(gate->IsAsking());
    EXPECT_TRUE(NoticeShown());

    // A cancelled gate opens nothing; the notice is still there.
    Tap("Canvas/MessageBox/Image_Card/Group_OK/Button_OK");
    ASSERT_TRUE(gate->IsAsking());
    Tap("Canvas/Panel_ParentalGate/Image_Card/Button_Close");
    EXPECT_FALSE(gate->IsAsking());
    // Still the one address from the first round; the list is not emptied in between.
    EXPECT_EQ(Opened().size(), 1u);
    EXPECT_TRUE(NoticeShown());
}

TEST_F(VersionCheckTest, AStoreAddressThatIsNotAWebOrStoreAddressIsNeverOpened) {
    Publish("2", "file:///etc/passwd");
    CheckAgainst(1, "2");
    Tap("Canvas/MessageBox/Image_Card/Group_OK/Button_OK");
    // The address is refused before the gate comes up, and the notice stays as it does after a
    // valid one.
    EXPECT_FALSE(gate->IsAsking()) << "nothing to ask a grown-up about";
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(LogHas("Refused to open the address \"file:///etc/passwd\""));
    EXPECT_TRUE(NoticeShown());
}

TEST_F(VersionCheckTest, AVersionThatIsNotAWholeNumberIsNotCompared) {
    // Read as a decimal number this would be higher than 1 and put up the notice, so the test
    // would notice a lenient reading.
    Publish("2.0");
    StartServer();
    WriteSettings(server->Address());
    StartRun(1);
    manager->Check();
    // CheckAgainst is not used here because it waits for a compared value.
    ASSERT_TRUE(WaitForLog("is not a whole number"));
    EXPECT_FALSE(LogHas("업데이트 필요"));
    EXPECT_FALSE(NoticeShown());
}

// Every failure of the fetch is logged and the defaults (or an earlier
// run's values) are compared: a device that never reached the server is
// never told to update.
TEST_F(VersionCheckTest, AFailedFetchComparesTheActiveValues) {
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        bool offline;
        const char* reasonLine;
    };
    const Case cases[] = {
        {"faulted", {"--error-status", "500"}, false, "Fetch failed for unknown reason"},
        {"throttled", {"--throttle", "3600"}, false, "Fetch throttled until "},
        {"offline", {}, true, "Fetch failed for unknown reason"},
    };
    Publish("2");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Values activated by an earlier run are kept there and would be compared in place of the
        // defaults.
        std::filesystem::remove_all(folder.path / "data");
        StartServer(test.flags);
        WriteSettings(server->Address());
        // The offline case needs a server too, if briefly, to get an address for the settings that
        // nothing answers on afterwards.
        if (test.offline) server.reset();  // the port is closed now
        StartRun(1);
        Log::Clear();
        manager->Check();
        ASSERT_TRUE(WaitForLog("Fetch encountered an error."));
        EXPECT_TRUE(LogHas(test.reasonLine));
        // The server publishes 2, so a line that is exactly 1 cannot have come from it.
        ASSERT_TRUE(FramesUntil([&] { return LogLine("1"); })) << "the default is compared";
        EXPECT_FALSE(LogHas("업데이트 필요"));
        EXPECT_FALSE(NoticeShown());
        server.reset();
    }
}

TEST_F(VersionCheckTest, ValuesActivatedInAnEarlierRunAreComparedWhenOffline) {
    Publish("2");
    StartServer();
    WriteSettings(server->Address());
    StartRun(1);
    manager->Check();
    // The notice shows that 2 has been fetched and activated, so the server can go.
    ASSERT_TRUE(FramesUntil([&] { return NoticeShown(); }));
    server.reset();

    // Same persistent folder and same settings, but a new scene: a notice seen later cannot be
    // left over from the first run.
    StartRun(1);
    Log::Clear();
    manager->Check();
    ASSERT_TRUE(WaitForLog("Fetch encountered an error."));
    ASSERT_TRUE(FramesUntil([&] { return NoticeShown(); })) << "the last activated version is 2";
}

TEST_F(VersionCheckTest, WithoutSettingsTheServicesReportThemselvesUnavailable) {
    // WriteSettings is not called, so StartRun finds no settings file and sets no path.
    StartRun(1);
    manager->Check();
    ASSERT_TRUE(WaitForLog("Could not resolve all Backend dependencies: UnavailableMissing"));
    // A second of game time gives a fetch that should not happen the chance to show in the log.
    scene->Advance(1);
    EXPECT_FALSE(LogHas("Fetching data..."));
    EXPECT_EQ(moreApps->fbapp_moreapps, nullptr) << "no catalogue either";
}

}  // namespace
