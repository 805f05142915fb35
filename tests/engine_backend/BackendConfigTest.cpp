/*
 * Checks how the backend settings are parsed from JSON text and which of several files supplies
 * them. Parse turns text into a config with a problem, an error and named apps. Load picks one
 * file by precedence and reports a missing or malformed one. NamesEndpoints() is a separate
 * question: a file can be well formed and still name too little to reach the services.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/backend/BackendConfig.h"
#include "engine/core/Log.h"
#include "tests/engine_backend/LocalBackend.h"

namespace {

namespace fs = std::filesystem;

// Builds a complete file around the given project id, which later tells the tests which file was
// read. The id is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
std::string Config(const std::string& projectId) {
    return R"({"configUrl": "http://127.0.0.1:1", "configNamespace": "games", "storageUrl": "http://127.0.0.1:1",
              "apps": {"default": {"apiKey": "secret-key-123", "appId": "1:2:android:3", "projectId": ")" +
           projectId + R"(", "databaseUrl": "http://127.0.0.1:1/", "storageBucket": "gs://b"},
                       "FB_MoreApps": {"apiKey": "k2", "projectId": "more"}}})";
}

TEST(BackendConfig, ReadsAppsAndEndpoints) {
    BackendConfig config = BackendConfig::Parse(Config("pimo"));
    ASSERT_EQ(config.problem, BackendConfig::Problem::None) << config.error;
    EXPECT_TRUE(config.NamesEndpoints());
    EXPECT_EQ(config.configNamespace, "games");
    ASSERT_NE(config.App("default"), nullptr);
    EXPECT_EQ(config.App("default")->storageBucket, "gs://b");
    ASSERT_NE(config.App("FB_MoreApps"), nullptr);
    EXPECT_EQ(config.App("FB_MoreApps")->projectId, "more");
    // An unknown app gives null, so callers have to check before they use the result.
    EXPECT_EQ(config.App("other"), nullptr);
    EXPECT_EQ(config.storeURL, "");
    EXPECT_TRUE(config.parentalGate) << "on unless the file switches it off";
}

// A file with no apps or endpoints is still well formed.
TEST(BackendConfig, ReadsTheStoreAddressAndTheGateSwitch) {
    BackendConfig config = BackendConfig::Parse(R"({"storeURL": "market://details?id=x", "parentalGate": false})");
    ASSERT_EQ(config.problem, BackendConfig::Problem::None) << config.error;
    EXPECT_EQ(config.storeURL, "market://details?id=x");
    EXPECT_FALSE(config.parentalGate);
}

// The reasons are compared word for word, so a change of wording in the parser has to be made here
// too. For an app's member the message names the member but not the app.
TEST(BackendConfig, MalformedFilesAreReportedWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"", "the file is not a JSON object"},
        {"[1]", "the file is not a JSON object"},
        {"{\"configUrl\": 5}", "\"configUrl\" is not a string"},
        {"{\"configUrl\": \"file:///etc/passwd\"}", "\"configUrl\" is not an http or https address"},
        {"{\"apps\": []}", "\"apps\" is not an object"},
        {"{\"storeURL\": 1}", "\"storeURL\" is not a string"},
        {"{\"parentalGate\": \"no\"}", "\"parentalGate\" is not true or false"},
        {"{\"apps\": {\"default\": 1}}", "the app \"default\" is not an object"},
        {"{\"apps\": {\"default\": {\"databaseUrl\": \"ftp://x\"}}}",
         "\"databaseUrl\" is not an http or https address"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        BackendConfig config = BackendConfig::Parse(test.text);
        EXPECT_EQ(config.problem, BackendConfig::Problem::Malformed);
        EXPECT_EQ(config.error, test.reason);
        EXPECT_FALSE(config.NamesEndpoints());
    }
}

// Each round takes away one needed member. The result is not malformed, it just names no
// endpoints.
TEST(BackendConfig, EndpointsNeedTheAddressNamespaceKeyAppAndProject) {
    for (const char* missing : {"configUrl", "configNamespace", "apiKey", "appId", "projectId"}) {
        SCOPED_TRACE(missing);
        std::string text = Config("pimo");
        // The quotes are part of the search, so only a whole member name matches.
        const std::string member = "\"" + std::string(missing) + "\"";
        // Only the first match is renamed, which for "apiKey" and "projectId" is the one in the
        // default app. FB_MoreApps keeps its own, and these do not fill the gap.
        text.replace(text.find(member), member.size(), "\"unused\"");
        BackendConfig config = BackendConfig::Parse(text);
        EXPECT_EQ(config.problem, BackendConfig::Problem::None);
        EXPECT_FALSE(config.NamesEndpoints());
    }
}

// The files are added from the weakest place to the strongest, and each Load must pick the newly
// added one. The order of the steps matters: the first Load needs the persistent folder to be
// still without a file.
TEST(BackendConfig, TheCommandLineWinsOverThePersistentFolderWhichWinsOverTheResources) {
    TempFolder folder;
    const fs::path resources = folder.path / "resources";
    const fs::path persistent = folder.path / "data";
    const fs::path given = folder.Write("given.json", Config("from-command-line"));
    folder.Write("resources/config/backend.json", Config("from-resources"));

    // Uses the app without a null check, so it suits only configs that have a "default" app.
    auto projectOf = [](const BackendConfig& config) { return config.App("default")->projectId; };
    EXPECT_EQ(projectOf(BackendConfig::Load({std::nullopt, persistent, resources})), "from-resources");
    folder.Write("data/backend.json", Config("from-persistent"));
    EXPECT_EQ(projectOf(BackendConfig::Load({std::nullopt, persistent, resources})), "from-persistent");
    // All three files exist by now, so this choice rests on precedence alone.
    BackendConfig chosen = BackendConfig::Load({given, persistent, resources});
    EXPECT_EQ(projectOf(chosen), "from-command-line");
    EXPECT_EQ(chosen.source, given);
}

TEST(BackendConfig, MissingFilesLeaveTheServicesOff) {
    TempFolder folder;
    BackendConfig none = BackendConfig::Load({std::nullopt, folder.path / "data", folder.path / "resources"});
    EXPECT_EQ(none.problem, BackendConfig::Problem::Missing);
    EXPECT_FALSE(none.NamesEndpoints());

    // A file named on the command line that is absent does not fall back to the others.
    folder.Write("resources/config/backend.json", Config("from-resources"));
    // The resources hold a good file at this point, so falling back would show up as no problem at
    // all.
    BackendConfig absent =
        BackendConfig::Load({folder.path / "nothing.json", folder.path / "data", folder.path / "resources"});
    EXPECT_EQ(absent.problem, BackendConfig::Problem::Missing);
    EXPECT_FALSE(absent.NamesEndpoints());
}

// A broken file in the persistent folder is reported and does not give way to the good one in the
// resources. The message names the wrong member without quoting the file's text.
TEST(BackendConfig, AMalformedOverrideIsAnErrorThatNeverShowsTheKey) {
    TempFolder folder;
    // Needed for both log checks below, since other tests in this process may have logged before.
    Log::Clear();
    folder.Write("resources/config/backend.json", Config("from-resources"));
    // The key is well formed and the number in "appId" is the fault, so parsing fails in the very
    // app that holds the key.
    folder.Write("data/backend.json", R"({"apps": {"default": {"apiKey": "secret-key-123", "appId": 7}}})");
    BackendConfig config = BackendConfig::Load({std::nullopt, folder.path / "data", folder.path / "resources"});
    EXPECT_EQ(config.problem, BackendConfig::Problem::Malformed);
    EXPECT_EQ(config.error, "\"appId\" is not a string");
    EXPECT_TRUE(Log::Contains("\"appId\" is not a string"));
    EXPECT_FALSE(Log::Contains("secret-key-123"));
}

}  // namespace
