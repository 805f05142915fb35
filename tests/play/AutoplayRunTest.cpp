/*
 * Starts the real executable as a child process and judges it by its exit status and by what it
 * prints on standard output. The tests go through one helper, which builds a shell command, gives
 * the run a new data folder, reads the output to its end and removes the folder again. A
 * successful run prints a JSON summary, which the tests parse to check counts and times, or
 * compare between two runs of one seed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace {
struct Finished {
    // Stays -1 when the pipe can't be opened, and is set to -1 when the command did not exit
    // normally, so neither passes for an exit status of 0 or 2.
    int status = -1;
    std::string out;
};

const std::filesystem::path shippedResources = std::filesystem::path(PIMO_SOURCE_DIR) / "resources";

std::filesystem::path NewFolder(const char* name) {
    // mkdtemp writes the unique name over the six X's in place, so the pattern has to be a
    // writable string of its own.
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    return mkdtemp(pattern.data());
}

// The real executable, as a user starts it; standard error is left to the test's log.
Finished Pimo(const std::string& arguments, const std::filesystem::path& resources = shippedResources) {
    std::filesystem::path data = NewFolder("pimo-autoplay");
    // The paths are quoted to keep spaces in them intact. The arguments are not, so the shell
    // splits them into flags and also obeys a redirection such as 2>/dev/null at their end.
    std::string command = std::string("'") + PIMO_EXECUTABLE + "' --headless --resources '" + resources.string() +
                          "' --data-dir '" + data.string() + "' " + arguments;
    Finished run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), read);
    // Waits for the process to end, so the data folder is removed only when the game no longer
    // uses it.
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove_all(data);
    return run;
}
}  // namespace

TEST(AutoplayRun, PlaysTheFourMissionsAndEndsWithOneSaneSummaryLine) {
    Finished run = Pimo("--autoplay --seed 1");
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line: " << run.out;
    auto summary = nlohmann::json::parse(run.out);
    EXPECT_EQ(summary["autoplay"], true);
    EXPECT_EQ(summary["missions"], 4);
    // Match 26, hard words 5, numbers 10, easy words 6.
    EXPECT_EQ(summary["questions"], 47);
    int taps = summary["taps"];
    int wrong = summary["wrong_taps"];
    // Every question takes at least one right tap, and a tap on a button and a touch image per mission.
    EXPECT_GE(taps - wrong, 47 + 8);
    EXPECT_GT(wrong, 0) << "a wrong block now and then";
    EXPECT_LT(wrong, taps / 3);
    double seconds = summary["game_seconds"];
    // Bounds on game time, not real time: at least 47 * 4.5 = 211.5 s, and under 4 * 1800 = 7200
    // s.
    EXPECT_GT(seconds, 47 * 4.5);
    EXPECT_LT(seconds, 4 * 1800);
}

TEST(AutoplayRun, TheSameSeedPlaysTheSameGame) {
    Finished first = Pimo("--autoplay --seed 5 --missions 3,1 --count 3");
    Finished second = Pimo("--autoplay --seed 5 --missions 3,1 --count 3");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(nlohmann::json::parse(first.out)["missions"], 3);
    // A count above the length of the list goes round it again: 3,1 with count 3 plays 3, 1, 3,
    // which asks 6 + 5 + 6 = 17 questions.
    EXPECT_EQ(nlohmann::json::parse(first.out)["questions"], 6 + 5 + 6);
}

TEST(AutoplayRun, RefusesBadFlagValues) {
    // Missions are numbered 0 to 3, so 4 is the first number past the end.
    for (const char* arguments : {"--autoplay --missions 4", "--autoplay --count 0"}) {
        Finished run = Pimo(std::string(arguments) + " 2>/dev/null");
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

TEST(AutoplayRun, RandomTapsReplayFromTheSeedAndReportTheMemory) {
    Finished first = Pimo("--autoplay --random-taps --seed 9 --missions 2,3 --count 3");
    Finished second = Pimo("--autoplay --random-taps --seed 9 --missions 2,3 --count 3");
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_EQ(second.status, 0) << second.out;
    auto summary = nlohmann::json::parse(first.out), again = nlohmann::json::parse(second.out);
    EXPECT_EQ(summary["missions"], 3);
    EXPECT_GT(summary["stray_taps"].get<int>(), 0);
    EXPECT_LT(summary["stray_taps"].get<int>(), summary["taps"].get<int>());
    // The memory is the process's own, the rest the seed's.
    for (const char* figure : {"rss_kb_first_mission", "peak_rss_kb_first_mission", "rss_kb_end", "peak_rss_kb_end"}) {
        // Each figure is read before it is erased, since reading a missing key with [] would
        // insert a null and get<long> would throw on it.
        EXPECT_GT(summary[figure].get<long>(), 0) << figure;
        summary.erase(figure);
        again.erase(figure);
    }
    // Parsed afresh from the text because the loop has erased these keys from the summary.
    EXPECT_GE(nlohmann::json::parse(first.out)["peak_rss_kb_end"].get<long>(),
              nlohmann::json::parse(first.out)["rss_kb_end"].get<long>());
    EXPECT_EQ(summary, again);
}

// The shipped resources without the texts table: every question and notice
// shows an empty text, so only their keys tell them apart.
TEST(AutoplayRun, RandomTapsTellTheQuestionsApartWithoutTheirTexts) {
    const std::filesystem::path resources = NewFolder("pimo-no-texts");
    for (const auto& entry : std::filesystem::directory_iterator(shippedResources))
        if (entry.path().filename() != "Datas")
            std::filesystem::create_symlink(entry.path(), resources / entry.path().filename());
    // Datas is a real folder rather than a link, so that it can hold the one data file linked
    // below and leave the texts table out.
    std::filesystem::create_directory(resources / "Datas");
    std::filesystem::create_symlink(shippedResources / "Datas/letter-colours.json",
                                    resources / "Datas/letter-colours.json");
    for (const char* seed : {"3", "9", "21"}) {
        Finished run =
            Pimo(std::string("--autoplay --random-taps --seed ") + seed + " --missions 0,2,3 --count 6 2>/dev/null",
                 resources);
        ASSERT_EQ(run.status, 0) << seed << ": " << run.out;
        auto summary = nlohmann::json::parse(run.out);
        // The quit question answered yes would end the run before its missions.
        EXPECT_EQ(summary["missions"], 6) << seed;
        EXPECT_GT(summary["stray_taps"].get<int>(), 0) << seed;
    }
    // Removes the links themselves and does not follow them, so the shipped resources stay.
    std::filesystem::remove_all(resources);
}
