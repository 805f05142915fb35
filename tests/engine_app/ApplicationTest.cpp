/*
 * Checks how Application reads the language and data folder from the environment, which addresses
 * OpenURL accepts and how it starts xdg-open. Environment variables belong to the whole process,
 * so tests change them only through ScopedEnv objects, which undo the change at the end of their
 * block. Files go into a temporary folder made for each test, and the engine in the fixture keeps
 * settings from passing between tests.
 */
#include "engine/app/Application.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable, while "" sets it to empty; the tests need both cases.
    ScopedEnv(const char* name, const char* value) : name(name) {
        // Copied into a string, because the pointer from getenv may no longer be valid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) previous = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { previous ? ::setenv(name, previous->c_str(), 1) : ::unsetenv(name); }

private:
    const char* name;
    // Empty when the variable did not exist, so the destructor removes it again and does not leave
    // an empty one.
    std::optional<std::string> previous;
};

// Each test is a run of its own: the engine starts from the defaults.
class ApplicationTest : public ::testing::Test {
protected:
    Engine engine;
    fs::path temp;

    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep tests running side by side out of each other's
        // folders. Leftovers under the same name are removed before use.
        temp = fs::temp_directory_path() / ("pimo-app-" + std::to_string(::getpid()) + "-" + test->name());
        fs::remove_all(temp);
        fs::create_directories(temp);
    }
    void TearDown() override { fs::remove_all(temp); }
};

TEST_F(ApplicationTest, SystemLanguageFollowsLocaleVariablesInPosixOrder) {
    ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", "ko_KR.UTF-8"), lang("LANG", "en_US.UTF-8");
    EXPECT_EQ(Application::SystemLanguage(), 23);
    {
        ScopedEnv overriding("LC_ALL", "fr_FR.UTF-8");
        EXPECT_EQ(Application::SystemLanguage(), 14);
    }
    {
        // An empty variable counts as not set: LC_MESSAGES is passed over and LANG's en_US gives
        // 10.
        ScopedEnv emptyMessages("LC_MESSAGES", "");
        EXPECT_EQ(Application::SystemLanguage(), 10);
    }
    // With LC_ALL still unset from above, no locale is left to read and the fallback code 42 comes
    // back. These guards are destroyed before the earlier ones, so each variable gets its old
    // values back in the right order.
    ScopedEnv noMessages("LC_MESSAGES", nullptr), noLang("LANG", nullptr);
    EXPECT_EQ(Application::SystemLanguage(), 42);
}

TEST_F(ApplicationTest, LanguageOverrideWinsUntilRemoved) {
    ScopedEnv all("LC_ALL", "ko_KR.UTF-8");
    Application::SetLanguageOverride(20);
    EXPECT_EQ(Application::SystemLanguage(), 20);
    Application::SetLanguageOverride(0);  // Afrikaans is a code like any other
    EXPECT_EQ(Application::SystemLanguage(), 0);
    // Since 0 is a valid code, an empty optional is what removes the override. The locale counts
    // again and ko_KR gives 23.
    Application::SetLanguageOverride(std::nullopt);
    EXPECT_EQ(Application::SystemLanguage(), 23);
}

TEST_F(ApplicationTest, PersistentDataPathIsMadeUnderTheDataHome) {
    Application::SetIdentifier("org.example.game");
    const fs::path expected = temp / "xdg" / "org.example.game";
    {
        ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").c_str());
        EXPECT_EQ(Application::PersistentDataPath(), expected.string());
        EXPECT_TRUE(fs::is_directory(expected));
    }
    ScopedEnv home("HOME", temp.c_str());
    // Unset, empty and relative values are all ignored in favour of .local/share under HOME. The
    // cast gives the list a single element type, which a bare nullptr would prevent.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/xdg"}) {
        ScopedEnv ignored("XDG_DATA_HOME", xdg);
        EXPECT_EQ(Application::PersistentDataPath(),
                  (temp / ".local" / "share" / "org.example.game").string());
    }
    // A path set by hand is used as it is, without the identifier added, and is created on request
    // like the others.
    Application::SetPersistentDataPath((temp / "chosen").string());
    EXPECT_EQ(Application::PersistentDataPath(), (temp / "chosen").string());
    EXPECT_TRUE(fs::is_directory(temp / "chosen"));
}

TEST_F(ApplicationTest, OpensOnlyWebAndStoreAddresses) {
    Application::SetHeadless(true);
    const char* accepted[] = {
        "https://a.b/c",     "http://example.com",    "market://details?id=x",    "HTTP://X",
        "HtTpS://x.y?q=1#f", "https://x/ ; rm -rf ~", "https://user@host:8080/p", "https://[::1]:8080/",
        "https://x/한글",
    };
    for (const std::string url : accepted) {
        EXPECT_TRUE(Application::OpenURL(url)) << url;
        ASSERT_FALSE(Application::OpenedURLs().empty());
        EXPECT_EQ(Application::OpenedURLs().back(), url);
    }
    // Covers other schemes, missing hosts, a missing "//", text before the scheme and control
    // characters. The entry with the NUL needs its length of 12 given, since the string would
    // otherwise end at that byte. It must stay last: the log is cleared before each address, and
    // the check for \x00 after the loop reads what the last one wrote.
    const std::string refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "",
        "https://",
        "https:///path",
        "https://user@/x",
        "https://:80/",
        "http:example.com",
        "market:details?id=x",
        "ftp://x",
        "mailto:a@b",
        "intent://x",
        " https://x",
        "-https://x",
        "https://x/\nrm",
        "https://x\t/",
        "https://x/\x7f",
        std::string("https://x/\0y", 12),
    };
    const size_t opened = Application::OpenedURLs().size();
    for (const std::string& url : refused) {
        Log::Clear();
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        EXPECT_TRUE(Log::Contains("Refused to open the address")) << url;
    }
    EXPECT_EQ(Application::OpenedURLs().size(), opened);
    EXPECT_TRUE(Log::Contains("\\x00"));  // control characters are shown escaped
}

TEST_F(ApplicationTest, LaunchesXdgOpenWithTheAddressAsOneArgument) {
    // A stand-in xdg-open that writes down its arguments.
    const fs::path output = temp / "arguments";
    const fs::path opener = temp / "xdg-open";
    // The script writes the number of arguments on one line and the first argument on the next.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << output.string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    ScopedEnv path("PATH", temp.c_str());

    // Through a shell this would write a file.
    const std::string url = "https://x/ ; printf x > " + (temp / "pwned").string();
    const size_t recorded = Application::OpenedURLs().size();
    ASSERT_TRUE(Application::OpenURL(url));
    std::string written;
    // OpenURL does not wait for the opener, so this polls for up to 1000 times 10 ms, about 10 s,
    // until the second newline is there. With no newline yet, npos + 1 wraps to 0 and the outer
    // search fails as well, so the loop goes on.
    for (int i = 0; i < 1000 && written.find('\n', written.find('\n') + 1) == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(output);
        written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A count of 1 shows that the spaces and the semicolon did not split the address.
    EXPECT_EQ(written, "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(temp / "pwned"));
    // An address that is really launched is not added to the list, unlike one opened in headless
    // mode.
    EXPECT_EQ(Application::OpenedURLs().size(), recorded);
    // The opener was handed to init: this process has no child left to reap.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    // ECHILD means there is no child at all; with one still running, waitpid would have returned
    // 0.
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ApplicationTest, AMissingOpenerIsReported) {
    // The temporary folder is empty here, so the search through PATH finds no xdg-open.
    ScopedEnv path("PATH", temp.c_str());
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_TRUE(Log::Contains("Could not start xdg-open"));
}

}  // namespace
