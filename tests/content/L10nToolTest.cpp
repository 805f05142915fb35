/*
 * Runs the localization tool as a separate process and checks its exit code and what it prints.
 * Each test writes its input files to a folder of its own, and Run passes a command line to the
 * shell and collects the output. Together the tests fix the exit codes of check: 0 for a good
 * table, 1 for faults found in it, 2 for a path that cannot be read.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
struct ToolRun {
    // Stays -1 if the process could not be started, which no expected code matches.
    int exitCode = -1;
    std::string output;
};

class L10nToolTest : public ::testing::Test {
protected:
    // Named after the running test, so tests run side by side in separate processes do not delete
    // each other's files.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("pimo-l10n-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));

    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& text) {
        std::filesystem::path path = folder / name;
        // Binary mode keeps the given line endings and invalid bytes as they are. The stream is a
        // temporary, so the file is closed at the end of this statement, before the tool opens it.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // The arguments go to the shell unchanged, so callers put paths in single quotes to keep
    // spaces together. Error output is merged into the same text, which lets tests search for
    // messages wherever they were printed.
    static ToolRun Run(const std::string& arguments) {
        ToolRun run;
        std::string command = std::string("'") + PIMO_L10N_TOOL + "' " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        char buffer[512];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
        // Waits for the process to end and returns a wait status, not the exit code itself. The
        // macros extract the code, or leave -1 if a signal ended the process.
        int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
};
}  // namespace

TEST_F(L10nToolTest, CheckReportsEveryFaultWithItsLineAndFails) {
    std::string table = Write("bad.csv",
                              "Key,Korean,English,Indonesian\n"
                              "UIText_Yes,예,Yes,Ya\n"
                              "UIText_No,아니요,No\n"
                              "UIText_Yes,네,Yes,Ya\n"
                              "UIText_OK,확인,,OK\n"
                              "\n"
                              "UIText_Bad,\xff,Bad,Buruk\n");
    // The second key ends in CR LF. The last check below shows that the CR is not taken as part of
    // the key, and that a key with an empty cell still counts as present.
    std::string required = Write("keys.txt", "UIText_Yes\nUIText_OK\r\nUIText_AppQuit\n");
    ToolRun run = Run("check '" + table + "' --required '" + required + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("bad.csv:3: record has 3 of the 4 values"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("bad.csv:4: duplicate key \"UIText_Yes\", first on line 2"), std::string::npos);
    EXPECT_NE(run.output.find("bad.csv:5: empty English cell for key \"UIText_OK\""), std::string::npos);
    EXPECT_NE(run.output.find("bad.csv:6: record has 0 of the 4 values"), std::string::npos);
    EXPECT_NE(run.output.find("bad.csv:7: Korean cell for key \"UIText_Bad\" is not valid UTF-8"), std::string::npos);
    EXPECT_NE(run.output.find("required key \"UIText_AppQuit\" is missing"), std::string::npos);
    EXPECT_EQ(run.output.find("required key \"UIText_OK\""), std::string::npos);
}

TEST_F(L10nToolTest, CheckPassesAGoodTable) {
    // The comma inside quotes must not split the cell, or the row would have five values.
    std::string table = Write("good.csv", "Key,Korean,English,Indonesian\nUIText_OK,확인,\"O, K\",OK\n");
    std::string required = Write("keys.txt", "UIText_OK\n");
    ToolRun run = Run("check '" + table + "' --required '" + required + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(L10nToolTest, DumpPrintsOneJsonObjectPerRow) {
    std::string table =
        Write("dump.csv", "Key,Korean,English,Indonesian\nA,가,\"say \"\"hi\"\"\",Halo\nB,나,Two,Dua\n");
    ToolRun run = Run("dump '" + table + "'");
    EXPECT_EQ(run.exitCode, 0);
    // Rows come in file order, one line each. Names within an object are sorted by byte value, so
    // the lowercase "key" follows the capitalized languages.
    EXPECT_EQ(run.output,
              "{\"English\":\"say \\\"hi\\\"\",\"Indonesian\":\"Halo\",\"Korean\":\"가\",\"key\":\"A\"}\n"
              "{\"English\":\"Two\",\"Indonesian\":\"Dua\",\"Korean\":\"나\",\"key\":\"B\"}\n");
}

TEST_F(L10nToolTest, UnreadableFileOrMissingKeyListIsAnError) {
    EXPECT_NE(Run("check '" + (folder / "none.csv").string() + "'").exitCode, 0);
    // A folder is a harder case than a missing file: it exists, and on POSIX systems it can be
    // opened for reading although reads from it fail.
    for (const char* command : {"check", "dump"}) {
        ToolRun run = Run(std::string(command) + " '" + folder.string() + "'");
        EXPECT_EQ(run.exitCode, 2) << "a folder is refused, not a crash: " << run.output;
        EXPECT_NE(run.output.find("cannot read"), std::string::npos) << run.output;
    }
    std::string table = Write("t.csv", "Key,Korean,English,Indonesian\n");
    EXPECT_NE(Run("check '" + table + "' --required '" + (folder / "none.txt").string() + "'").exitCode, 0);
    // An unknown command must fail too, even with a readable table.
    EXPECT_NE(Run("frobnicate '" + table + "'").exitCode, 0);
}
