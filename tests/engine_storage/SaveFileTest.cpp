/*
 * Checks that values saved through SaveFile come back unchanged, and that trouble on disk costs as
 * little as possible. Tests write through one instance and read through the same one, a second one
 * or the raw bytes, so that remembered state and stored state can be told apart. Damaged,
 * unreadable, half-written and concurrently written files are made by hand beside the class under
 * test. Many tests also look for a message in the shared log, so the fixture empties both the
 * folder and the log before each test.
 */
#include "engine/storage/SaveFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own under the system's temporary folder. The save folder lies
// one level below it, so a name like "../escaped" would leave its file in root, where a test can
// look for it.
class SaveFileTest : public ::testing::Test {
protected:
    fs::path root;  // holds the save folder, so escapes can be seen
    fs::path folder;

    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name together keep test processes running side by side out
        // of each other's files.
        root = fs::temp_directory_path() / ("pimo-savefile-" + std::to_string(::getpid()) + "-" + test->name());
        // Process ids are reused, so a run that ended before TearDown may have left a directory
        // with this very name.
        fs::remove_all(root);
        folder = root / "data";
        fs::create_directories(folder);
        // The log outlives a test, and an old message would satisfy Contains or break a check that
        // nothing was logged.
        Log::Clear();
    }
    void TearDown() override { fs::remove_all(root); }

    // Bypasses SaveFile to plant exact bytes. The temporary stream closes at the end of the
    // statement, so the bytes are written out before the caller goes on.
    void WriteRaw(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    // Returns an empty string for a missing file as well as for an empty one; callers that care
    // must tell the two apart themselves.
    std::string ReadRaw(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Counts the direct entries of whatever kind, so a leftover temporary file or a copy set aside
    // raises the number.
    size_t FilesInFolder() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
};

// The inner block ends the first instance before the second is made, so what is loaded below must
// come from the file.
TEST_F(SaveFileTest, EveryTypeSurvivesARestart) {
    {
        SaveFile saves(folder);
        EXPECT_TRUE(saves.Save("int", std::numeric_limits<int>::min(), "setting"));
        EXPECT_TRUE(saves.Save("bool", false, "setting"));
        // A string literal converts to bool more readily than to std::string, so without an
        // overload that takes it as text this would be stored as a bool.
        EXPECT_TRUE(saves.Save("string", "hello", "setting"));
        EXPECT_TRUE(saves.Save("empty", std::string(), "setting"));
        EXPECT_TRUE(saves.Save("int64", std::numeric_limits<int64_t>::max(), "setting"));
        EXPECT_TRUE(saves.Save("int64min", std::numeric_limits<int64_t>::min(), "setting"));
        EXPECT_TRUE(saves.Save("float", 0.1f, "setting"));
        EXPECT_TRUE(saves.Save("tiny", std::numeric_limits<float>::denorm_min(), "setting"));
        EXPECT_TRUE(saves.Save("inf", -std::numeric_limits<float>::infinity(), "setting"));
        EXPECT_TRUE(saves.Save("nan", std::numeric_limits<float>::quiet_NaN(), "setting"));
        EXPECT_TRUE(saves.Save("int", 23, "setting"));  // overwrites
    }
    SaveFile saves(folder);
    EXPECT_TRUE(saves.FileExists("setting"));
    EXPECT_EQ(saves.LoadInt("int", "setting"), 23);
    EXPECT_EQ(saves.LoadBool("bool", "setting"), false);
    EXPECT_EQ(saves.LoadString("string", "setting"), "hello");
    EXPECT_EQ(saves.LoadString("empty", "setting"), "");
    EXPECT_EQ(saves.LoadInt64("int64", "setting"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(saves.LoadInt64("int64min", "setting"), std::numeric_limits<int64_t>::min());
    // Compared exactly, not nearly: the text in the file must carry enough digits to give back the
    // same float.
    EXPECT_EQ(saves.LoadFloat("float", "setting"), 0.1f);
    EXPECT_EQ(saves.LoadFloat("tiny", "setting"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(saves.LoadFloat("inf", "setting"), -std::numeric_limits<float>::infinity());
    // Stops the test if the key is absent, since the next line dereferences the result.
    ASSERT_TRUE(saves.LoadFloat("nan", "setting"));
    // NaN is unequal to itself, so EXPECT_EQ could not confirm it.
    EXPECT_TRUE(std::isnan(*saves.LoadFloat("nan", "setting")));
    EXPECT_EQ(FilesInFolder(), 1u);  // no temporary file left behind
    // Leaves out the first letter to match both "Damaged" and "damaged".
    EXPECT_FALSE(Log::Contains("amaged"));
}

// The loads return optionals, so EXPECT_FALSE here means that no value came back, not that the
// value was 0 or false. KeyExists looks at the name alone and finds "n" whatever its type.
TEST_F(SaveFileTest, AKeyOfAnotherTypeCountsAsAbsent) {
    SaveFile saves(folder);
    saves.Save("n", 1, "setting");
    saves.Save("flag", true, "setting");
    EXPECT_TRUE(saves.KeyExists("n", "setting"));
    EXPECT_FALSE(saves.LoadBool("n", "setting"));
    EXPECT_FALSE(saves.LoadInt64("n", "setting"));
    EXPECT_FALSE(saves.LoadFloat("n", "setting"));
    EXPECT_FALSE(saves.LoadString("n", "setting"));
    EXPECT_FALSE(saves.LoadInt("flag", "setting"));
    EXPECT_FALSE(saves.KeyExists("other", "setting"));
}

// Asking must have no side effects: neither the file nor its folder may appear through a load.
TEST_F(SaveFileTest, AMissingFileStaysMissingAfterLoads) {
    SaveFile saves(root / "not-yet-made");
    EXPECT_FALSE(saves.FileExists("setting"));
    EXPECT_FALSE(saves.KeyExists("LanguageState", "setting"));
    EXPECT_FALSE(saves.LoadInt("LanguageState", "setting"));
    EXPECT_FALSE(saves.LoadBool("BGMState", "setting"));
    EXPECT_FALSE(saves.FileExists("setting"));
    EXPECT_FALSE(fs::exists(root / "not-yet-made"));

    EXPECT_TRUE(saves.Save("AudioFXState", false, "setting"));  // the first save makes folder and file
    EXPECT_TRUE(saves.FileExists("setting"));
    EXPECT_FALSE(saves.FileExists("other"));
}

TEST_F(SaveFileTest, ADamagedFileIsAbsentKeptAsideAndLogged) {
    // The first text gives its length because it starts with a zero byte, where a plain C string
    // would end. Several others are valid JSON of the wrong shape. 5000000000 is above the int
    // maximum of 2147483647, and 18446744073709551615 is above the int64 maximum of
    // 9223372036854775807; one such entry condemns the whole file.
    const std::string cases[] = {
        std::string("\x00\xff\x13garbage", 10),
        R"({"LanguageState": {"type": "int", "val)",  // cut short
        "",
        "[1, 2]",
        R"({"a": 1})",
        R"({"a": {"type": "colour", "value": 1}})",
        R"({"a": {"type": "int", "value": 5000000000}})",
        R"({"a": {"type": "bool", "value": "yes"}})",
        R"({"a": {"type": "int64", "value": 18446744073709551615}})",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        // Starting from an empty folder brings the copy's number back to 1 for each case.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Log::Clear();
        WriteRaw("setting", bytes);

        SaveFile saves(folder);
        EXPECT_FALSE(saves.LoadInt("a", "setting"));
        EXPECT_FALSE(saves.FileExists("setting"));
        EXPECT_FALSE(fs::exists(folder / "setting"));
        // The copy must hold the original bytes unaltered, so that nothing is lost by setting the
        // file aside.
        EXPECT_EQ(ReadRaw("setting.damaged-1"), bytes);
        EXPECT_TRUE(Log::Contains("Save file \"setting\" is damaged"));
    }
}

// A file that cannot be read just now is not damaged: it stays, its keys are
// absent for this load, and no save replaces the keys that were not read.
TEST_F(SaveFileTest, AFolderInPlaceOfTheFileIsLeftAloneAndNotOverwritten) {
    // The inner folder is looked for at the end, to show that nothing was cleared away to make
    // room for a file.
    fs::create_directories(folder / "setting" / "inside");
    SaveFile saves(folder);
    EXPECT_FALSE(saves.LoadInt("a", "setting"));
    EXPECT_FALSE(saves.FileExists("setting"));
    EXPECT_TRUE(Log::Contains("Could not read save file \"setting\" (left as it is): it is not a file"));
    // The keys share one file, so writing "a" without having read the rest would drop the others.
    EXPECT_FALSE(saves.Save("a", 1, "setting"));
    EXPECT_TRUE(Log::Contains("\"a\" not written, the file's other keys could not be read"));
    EXPECT_TRUE(fs::is_directory(folder / "setting" / "inside"));
    EXPECT_FALSE(fs::exists(folder / "setting.damaged-1"));
}

// Lowers the process's descriptor limit so that opening fails although the file is sound, then
// restores it and checks that the file was neither set aside nor overwritten.
TEST_F(SaveFileTest, NoFileDescriptorsLeftKeepsTheFileAndItsKeys) {
    SaveFile(folder).Save("a", 1, "setting");
    SaveFile(folder).Save("b", 2, "setting");
    const std::string before = ReadRaw("setting");

    SaveFile saves(folder);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // dup returns the lowest free number, so all numbers below it are in use. Closing it again
    // makes it the one the next open would get.
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit exhausted = limit;
    // The limit is one more than the highest number allowed: with 0 to 2 in use, lowestFree is 3
    // and a limit of 3 leaves nothing to hand out. The hard limit stays as it was, so the soft one
    // can be raised back without privileges.
    exhausted.rlim_cur = static_cast<rlim_t>(lowestFree);  // the next open fails with EMFILE
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &exhausted), 0);
    // Results are kept in variables and judged after the limit is restored, because the checks
    // have to open files themselves.
    const std::optional<int> loaded = saves.LoadInt("a", "setting");
    const bool saved = saves.Save("b", 3, "setting");
    ::setrlimit(RLIMIT_NOFILE, &limit);

    EXPECT_FALSE(loaded);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(Log::Contains("Could not read save file \"setting\" (left as it is): Too many open files"));
    EXPECT_EQ(ReadRaw("setting"), before);
    EXPECT_FALSE(fs::exists(folder / "setting.damaged-1"));
    // The same instance must recover, so a failed read may not be remembered as an absence of
    // keys.
    EXPECT_EQ(saves.LoadInt("a", "setting"), 1) << "readable again once descriptors are free";
    EXPECT_EQ(saves.LoadInt("b", "setting"), 2);
}

// An instance that has already loaded good contents must still notice when the file changes under
// it. The second damage gets the next number, so the first copy survives.
TEST_F(SaveFileTest, DamageAfterLoadingIsNoticedAndEarlierCopiesAreKept) {
    SaveFile saves(folder);
    saves.Save("a", 1, "setting");
    ASSERT_EQ(saves.LoadInt("a", "setting"), 1);
    WriteRaw("setting", "{ not json");
    EXPECT_FALSE(saves.LoadInt("a", "setting"));
    // Succeeds because the damaged file has been moved away by now, so this starts a new one.
    EXPECT_TRUE(saves.Save("a", 2, "setting"));
    WriteRaw("setting", "\x01\x02");
    // No load comes before this: asking whether the file exists is enough to find the damage and
    // set the file aside.
    EXPECT_FALSE(saves.FileExists("setting"));
    EXPECT_EQ(ReadRaw("setting.damaged-1"), "{ not json");
    EXPECT_EQ(ReadRaw("setting.damaged-2"), "\x01\x02");
}

TEST_F(SaveFileTest, TwoWritersOfOneFileNeverLeaveAMixOfTheirContents) {
    // Different letters and different lengths make a mixture, a cut-off text or a leftover tail
    // differ from both.
    const std::string contents[] = {std::string(256 * 1024, 'a'), std::string(200 * 1024, 'b')};
    std::atomic<bool> done{false};
    std::atomic<int> damaged{0};
    std::thread reader([&] {
        while (!done) {
            const std::string read = ReadRaw("setting");
            // Empty is allowed because the reader may start before the first write, and ReadRaw
            // gives the same result for a missing file.
            if (!read.empty() && read != contents[0] && read != contents[1]) ++damaged;
        }
    });
    std::vector<std::thread> writers;
    for (const std::string& text : contents)
        writers.emplace_back([&, text] {
            for (int i = 0; i < 100; ++i) AtomicFile::Write(folder / "setting", text);
        });
    for (auto& writer : writers) writer.join();
    // Set after the writers are joined, so the reader keeps looking for as long as anything is
    // written. Both threads must be joined before the locals they refer to go away.
    done = true;
    reader.join();
    EXPECT_EQ(damaged, 0);
}

TEST_F(SaveFileTest, AnInterruptedWriteLeavesThePreviousContents) {
    SaveFile(folder).Save("LanguageState", 23, "setting");
    // A crash mid-write leaves only part of the temporary file; another
    // writer's file, just begun, is not ours to remove.
    const fs::path temporary = AtomicFile::TemporaryPath(folder / "setting", "crashed");
    std::ofstream(temporary) << R"({"LanguageState": {"type": "int", "value": 1)";
    // Age is what separates the two leftovers: this one is made two minutes old and counts as
    // abandoned, while the one below has a fresh time and may belong to a writer still at work.
    fs::last_write_time(temporary, fs::file_time_type::clock::now() - std::chrono::minutes(2));
    const fs::path another = AtomicFile::TemporaryPath(folder / "setting", "another");
    std::ofstream(another) << "{";

    SaveFile saves(folder);
    EXPECT_EQ(saves.LoadInt("LanguageState", "setting"), 23);
    EXPECT_TRUE(saves.Save("BGMState", true, "setting"));
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_TRUE(fs::exists(another));
    // A new instance shows that the save kept the older key on disk beside the new one.
    EXPECT_EQ(SaveFile(folder).LoadInt("LanguageState", "setting"), 23);
    EXPECT_EQ(SaveFile(folder).LoadBool("BGMState", "setting"), true);
}

TEST_F(SaveFileTest, OddKeysAndTextsRoundTrip) {
    const std::string odd[] = {
        "quote\"d",  "new\nline", "한글 키", "back\\slash", "", "tab\t{}[]:,", std::string("nul\0inside", 10),
        "emoji 🦊"};
    {
        SaveFile saves(folder);
        // Each value contains its own key, so two keys that became one through bad escaping would
        // show up as a wrong value.
        for (const std::string& text : odd) EXPECT_TRUE(saves.Save(text, "value " + text, "setting"));
    }
    SaveFile saves(folder);
    for (const std::string& text : odd) EXPECT_EQ(saves.LoadString(text, "setting"), "value " + text) << text;
}

TEST_F(SaveFileTest, TextThatIsNotUtf8IsRefusedAndNothingChanges) {
    SaveFile saves(folder);
    saves.Save("name", "Pimo", "setting");
    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8. The old value must survive both in
    // this instance and in the file, which the last two checks read separately.
    EXPECT_FALSE(saves.Save("name", "\xff\xfe", "setting"));
    EXPECT_TRUE(Log::Contains("not UTF-8"));
    EXPECT_EQ(saves.LoadString("name", "setting"), "Pimo");
    EXPECT_EQ(SaveFile(folder).LoadString("name", "setting"), "Pimo");
}

TEST_F(SaveFileTest, FileNamesCannotLeaveTheFolder) {
    // The last name gives its length to keep the zero byte inside it; a system call would see only
    // "a".
    const std::string refused[] = {
        "", ".", "..", "../escaped", "sub/file", "/tmp/escaped", ".hidden", std::string("a\0b", 3)};
    SaveFile saves(folder);
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        // Cleared for each name, so that every one of them has to produce its own refusal.
        Log::Clear();
        EXPECT_FALSE(saves.Save("k", 1, name));
        EXPECT_FALSE(saves.FileExists(name));
        EXPECT_FALSE(saves.LoadInt("k", name));
        EXPECT_TRUE(Log::Contains("Refused save file name"));
    }
    EXPECT_FALSE(fs::exists(root / "escaped"));
    EXPECT_EQ(FilesInFolder(), 0u);
}

TEST_F(SaveFileTest, InstancesSeeEachOthersWrites) {
    // Both live at once. After its first load the second instance must follow a change and then a
    // removal, rather than answer from what it remembers.
    SaveFile first(folder), second(folder);
    first.Save("a", 1, "setting");
    ASSERT_EQ(second.LoadInt("a", "setting"), 1);
    first.Save("a", 2, "setting");
    EXPECT_EQ(second.LoadInt("a", "setting"), 2);
    fs::remove(folder / "setting");
    EXPECT_FALSE(second.FileExists("setting"));
}

TEST_F(SaveFileTest, AFailedWriteIsReported) {
    const fs::path blocked = root / "a-file";
    // An ordinary file where the folder should be makes creation fail even for a privileged user,
    // which denied permissions would not.
    std::ofstream(blocked) << "not a folder";
    SaveFile saves(blocked);
    EXPECT_FALSE(saves.Save("a", 1, "setting"));
    EXPECT_TRUE(Log::Contains("Could not create the save folder"));
    EXPECT_FALSE(saves.FileExists("setting"));
}

}  // namespace
