/*
 * Checks what the progress record keeps of missions, questions and taps, what it works out from
 * them, and how it treats a database it cannot use. Two clocks are at work: the test's own wall
 * clock gives dates, while advancing the scene gives the seconds of taps and the minutes of play.
 * Most tests play through MissionStarted, QuestionAsked, Tapped, QuestionSolved and MissionEnded
 * in that order. Where the file matters they call Restart, so that the answers come from disk and
 * not from memory.
 */
#include "content/ProgressRecord.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/SaveConstData.h"
#include "engine/storage/SqliteDatabase.h"
#include "tests/content/ContentTestSetup.h"

namespace {

// 2026-03-02 10:00 in the test's local time, and whole days after it.
int64_t Morning(int day) {
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 2 mean March 2026. mktime carries
    // days past the end of the month over: day 30 gives 32 March, which becomes 1 April. The -1
    // lets it find out by itself whether summer time applies.
    std::tm local{};
    local.tm_year = 126;
    local.tm_mon = 2;
    local.tm_mday = 2 + day;
    local.tm_hour = 10;
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

class ProgressRecordTest : public ContentTest {
protected:
    // Moves only when a test assigns it; advancing the scene leaves it as it is.
    int64_t now = Morning(0);

    ProgressRecordTest() {
        ProgressRecord::SetWallClock([this] { return now; });
    }
    // The clock function holds a pointer to this fixture, so it has to be taken back before the
    // fixture is gone.
    ~ProgressRecordTest() override { ProgressRecord::SetWallClock(nullptr); }

    std::filesystem::path DatabasePath() const { return dataFolder / ProgressRecord::FileName; }
    ProgressRecord& Record() { return ProgressRecord::Instance(); }

    // One question answered with `taps` (letter, right), a
    // second between taps; the last right tap solves it.
    void Ask(const std::string& item, const std::vector<std::pair<std::string, bool>>& taps) {
        Record().QuestionAsked(item);
        for (const auto& [letter, right] : taps) {
            // Time passes before the tap, so the first tap comes after one second and a question
            // with n taps takes n seconds. The totals per day count on this.
            scene->Advance(1.0);
            Record().Tapped(letter, right);
        }
        Record().QuestionSolved();
    }
    // A match question of `letter` whose first tap is right or wrong.
    void AskLetter(const std::string& letter, bool firstRight) {
        // Takes one second when right at once, two when a wrong tap comes first.
        if (firstRight)
            Ask(letter, {{letter, true}});
        else
            Ask(letter, {{"z", false}, {letter, true}});
    }

    static std::string FileBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened gives an empty string, not an error.
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

}  // namespace

TEST_F(ProgressRecordTest, KeepsEachQuestionWithItsTapsAcrossARestart) {
    Record().MissionStarted(1);
    Record().QuestionAsked("CAT");
    scene->Advance(1.5);
    Record().Tapped("X", false);
    Record().HelpGiven(ProgressRecord::Help::Glow);
    scene->Advance(3.5);
    Record().HelpGiven(ProgressRecord::Help::Prompt);
    Record().Tapped("C", true);
    scene->Advance(2.0);
    Record().Tapped("A", true);
    Record().Tapped("T", true);
    Record().QuestionSolved();
    Record().MissionEnded(true);
    // Ends the run, so that the rows below are read from what reached the disk.
    Restart();

    SqliteDatabase file(DatabasePath());
    auto question = file.Prepare(
        "SELECT mission, item, asked_at, solved, seconds_to_right, first_right, prompted, glowed FROM questions");
    question.Bind({});
    ASSERT_TRUE(question.Step());
    EXPECT_EQ(question.Int(0), 1);
    EXPECT_EQ(question.Text(1), "CAT");
    EXPECT_EQ(question.Int(2), now);
    EXPECT_EQ(question.Int(3), 1);
    // Runs from the asking to the last right tap: 1.5 + 3.5 + 2.0. The wrong X at the start makes
    // first_right 0, although all later taps are right.
    EXPECT_NEAR(question.Real(4), 7.0, 1e-6);
    EXPECT_EQ(question.Int(5), 0);
    EXPECT_EQ(question.Int(6), 1);
    EXPECT_EQ(question.Int(7), 1);
    EXPECT_FALSE(question.Step());

    auto taps = file.Prepare("SELECT letter, right, seconds FROM taps ORDER BY number");
    taps.Bind({});
    const std::vector<std::tuple<std::string, int64_t, double>> expected{
        {"X", 0, 1.5}, {"C", 1, 5.0}, {"A", 1, 7.0}, {"T", 1, 7.0}};
    // Seconds count from the asking of the question, not from the tap before: C comes 3.5 seconds
    // after X and is stored as 5.0.
    for (const auto& [letter, right, seconds] : expected) {
        ASSERT_TRUE(taps.Step());
        EXPECT_EQ(taps.Text(0), letter);
        EXPECT_EQ(taps.Int(1), right);
        EXPECT_NEAR(taps.Real(2), seconds, 1e-6);
    }
    EXPECT_FALSE(taps.Step());
    EXPECT_EQ(ProgressRecord::Instance().Wins(1), 1);
}

TEST_F(ProgressRecordTest, SummaryCountsLettersWordsAndMinutesPerDay) {
    Record().MissionStarted(0);
    AskLetter("a", true);
    AskLetter("B", false);
    // "a" took one second and "B" two, so 57 more make 60.
    scene->Advance(57.0);  // a minute in all
    Record().MissionEnded(false);
    now = Morning(1);
    Record().MissionStarted(3);
    Ask("DOG", {{"D", true}, {"O", true}, {"G", true}});
    // Moves only the wall clock, by a minute and a half, which shows in last_seen as 10:01:30 but
    // adds nothing to the minutes played.
    now = Morning(1) + 90;
    Ask("DOG", {{"G", false}, {"D", true}, {"O", true}, {"G", true}});
    // The two words took 3 and 4 seconds, so 113 more make 120.
    scene->Advance(113.0);  // two minutes in all
    Record().MissionEnded(true);
    Restart();

    const nlohmann::json summary = ProgressRecord::Instance().Summary();
    EXPECT_EQ(summary["letters"]["a"]["asked"], 1);
    EXPECT_EQ(summary["letters"]["a"]["right_first_time"], 1);
    EXPECT_EQ(summary["letters"]["B"]["right_first_time"], 0);
    // Case is kept, so "a" and "B" are the only entries; DOG, from another mission, belongs to the
    // words.
    EXPECT_EQ(summary["letters"].size(), 2u);
    EXPECT_EQ(summary["words"]["DOG"]["asked"], 2);
    EXPECT_EQ(summary["words"]["DOG"]["right_first_time"], 1);
    EXPECT_EQ(summary["words"]["DOG"]["last_seen"], "2026-03-03T10:01:30");
    EXPECT_NEAR(summary["days"]["2026-03-02"]["minutes"].get<double>(), 1.0, 1e-3);
    EXPECT_NEAR(summary["days"]["2026-03-03"]["minutes"].get<double>(), 2.0, 1e-3);

    now = Morning(4);
    // The list runs from the oldest day to today. Today is 6 March at index 6, so 2 March is at
    // index 2 and 3 March at index 3; days without play are 0.
    const std::vector<double> week = ProgressRecord::Instance().MinutesOnLastDays(7);
    ASSERT_EQ(week.size(), 7u);
    EXPECT_NEAR(week[2], 1.0, 1e-3);
    EXPECT_NEAR(week[3], 2.0, 1e-3);
    EXPECT_EQ(week[0] + week[1] + week[4] + week[5] + week[6], 0.0);
}

TEST_F(ProgressRecordTest, KnownMeansRightFirstInThreeOfTheLastFour) {
    struct Case {
        std::vector<bool> firstRight;  // oldest first
        ProgressRecord::Knowledge expected;
    };
    using K = ProgressRecord::Knowledge;
    // Only the last four answers count. Right, right, right, wrong, wrong leaves two of four and
    // is still practising, while four wrong and then three right leaves three of four and is
    // known. Three answers are enough if all are right, two are not.
    const std::vector<Case> cases{
        {{}, K::NeverSeen},
        {{true}, K::Practising},
        {{true, true}, K::Practising},
        {{true, true, true}, K::Known},
        {{false, true, true, true}, K::Known},
        {{true, false, true, true}, K::Known},
        {{true, true, true, false, false}, K::Practising},
        {{false, false, false, false, true, true, true}, K::Known},
        {{true, true, true, true, false, true, false}, K::Practising},
    };
    Record().MissionStarted(0);
    for (size_t i = 0; i < cases.size(); ++i) {
        // Each case gets a letter of its own, since all of them share one record.
        const std::string letter(SaveConstData::Uppercase[i]);
        for (bool right : cases[i].firstRight) AskLetter(letter, right);
        EXPECT_EQ(Record().KnowledgeOf(letter), cases[i].expected) << "case " << i;
        // The other case of the letter is a letter of its own.
        EXPECT_EQ(Record().KnowledgeOf(std::string(SaveConstData::Lowercase[i])), K::NeverSeen);
    }
    // Words of the other missions are no letters.
    Record().MissionStarted(1);
    // Looks just like a letter, but was asked in mission 1; only mission 0 counts towards letters
    // here.
    Ask("Z", {{"Z", true}});
    EXPECT_EQ(Record().KnowledgeOf("Z"), K::NeverSeen);
}

TEST_F(ProgressRecordTest, HardestLettersComeFirstThenTheAlphabet) {
    Record().MissionStarted(0);
    // d: 0 of 2 right first; k: 1 of 2; c: known (left in order); q: 1 of 3.
    for (bool right : {false, false}) AskLetter("d", right);
    for (bool right : {true, false}) AskLetter("K", right);
    for (bool right : {true, true, true}) AskLetter("c", right);
    for (bool right : {false, true, false}) AskLetter("q", right);
    // Numbers are places in the alphabet, and "K" counts for 10 although it was asked in upper
    // case. d with 0 of 2 leads, q with 1 of 3 comes before k with 1 of 2, and then the rest
    // follow in order. The known c gets no special place and stays between b and d's old spot, at
    // index 5.
    const std::vector<int> order = Record().HardestFirst();
    ASSERT_EQ(order.size(), 26u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 5), (std::vector<int>{3, 16, 10, 0, 1}));
    EXPECT_EQ(order[5], 2);
    // Sorting a copy shows that each letter is there exactly once, whatever the order.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 26; ++i) EXPECT_EQ(sorted[i], i);
}

TEST_F(ProgressRecordTest, ALeftQuestionIsKeptOnlyWhenTapped) {
    Record().MissionStarted(2);
    Record().QuestionAsked("ONE");
    scene->Advance(2.0);
    Record().Tapped("T", false);
    Record().MissionEnded(false);  // left with one wrong tap
    Record().MissionStarted(2);
    Record().QuestionAsked("TWO");
    Record().MissionEnded(false);  // left before any tap
    Restart();

    SqliteDatabase file(DatabasePath());
    // The test for NULL is made in SQL, so a time that was never set can be told from a time of 0.
    auto rows = file.Prepare("SELECT item, solved, seconds_to_right IS NULL FROM questions");
    rows.Bind({});
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.Text(0), "ONE");
    EXPECT_EQ(rows.Int(1), 0);
    EXPECT_EQ(rows.Int(2), 1);
    EXPECT_FALSE(rows.Step());
    EXPECT_EQ(ProgressRecord::Instance().Wins(2), 0);
}

TEST_F(ProgressRecordTest, StartAgainForgetsEverything) {
    Record().MissionStarted(0);
    AskLetter("a", true);
    Record().MissionEnded(true);
    Record().MissionStarted(0);
    AskLetter("b", true);
    // Comes in the middle of a mission: the earlier win and the letters a and b must go, while c,
    // asked afterwards, must be kept.
    Record().Clear();
    AskLetter("c", true);
    Record().MissionEnded(true);
    Restart();

    const nlohmann::json summary = ProgressRecord::Instance().Summary();
    EXPECT_EQ(summary["letters"].size(), 1u);
    EXPECT_TRUE(summary["letters"].contains("c"));
    // The mission running through the new start still counts.
    EXPECT_EQ(ProgressRecord::Instance().Wins(0), 1);
}

TEST_F(ProgressRecordTest, ADamagedDatabaseIsSetAsideAndANewOneStarted) {
    // A real record to damage.
    Record().MissionStarted(0);
    // Plays enough questions to make the file longer than the stretch that is damaged below.
    for (int i = 0; i < 200; ++i) AskLetter(std::string(SaveConstData::Lowercase[i % 26]), i % 3 == 0);
    Record().MissionEnded(true);
    Restart();
    std::string real = FileBytes(DatabasePath());
    ASSERT_GT(real.size(), 8192u);

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string brokenPage = real;
    // Overwrites bytes 4104 to 4695 and leaves the start of the file whole, so the header alone
    // does not give the damage away.
    for (size_t i = 4096 + 8; i < 4096 + 600; ++i) brokenPage[i] = static_cast<char>(0xA5);
    std::string brokenHeader = real;
    // The new text is 16 characters long, just like the one SQLite puts there, so nothing behind
    // it moves.
    brokenHeader.replace(0, 16, "not an sqlite db");
    // The last case keeps only 100 bytes, the length of SQLite's file header, so the file starts
    // like a database but has no content.
    const std::vector<Case> cases{
        {"text", "this is not a database at all\n"},
        {"broken header", brokenHeader},
        {"broken page", brokenPage},
        {"cut short", real.substr(0, 100)},
    };
    for (const Case& damage : cases) {
        SCOPED_TRACE(damage.name);
        Restart();  // a run that has not opened the record
        // Removes what the case before left behind, so that the file set aside is again number 1
        // and no side file of an older database lies next to the new one.
        for (const auto& entry : std::filesystem::directory_iterator(dataFolder)) std::filesystem::remove(entry.path());
        // The stream is a temporary and closes at the end of this statement, so the bytes are in
        // the file before the next run starts.
        std::ofstream(DatabasePath(), std::ios::binary) << damage.bytes;
        Restart();
        Record().MissionStarted(0);
        AskLetter("x", true);
        Record().MissionEnded(true);
        EXPECT_TRUE(Log::Contains("Progress record is damaged")) << Log::Contains("Progress record");
        // The damaged file must be kept byte for byte, not repaired or shortened.
        EXPECT_EQ(FileBytes(dataFolder / "progress.db.damaged-1"), damage.bytes);
        // One more run shows that the new database was really written, and that it opens without
        // being called damaged again.
        Restart();
        EXPECT_EQ(ProgressRecord::Instance().Wins(0), 1);
        EXPECT_EQ(ProgressRecord::Instance().Summary()["letters"].size(), 1u);
        EXPECT_FALSE(Log::Contains("Progress record is damaged"));
    }
}

TEST_F(ProgressRecordTest, ARecordFromANewerGameIsLeftAsItIs) {
    {
        SqliteDatabase newer(DatabasePath());
        // user_version is a number SQLite keeps in the file for the application's own use; here it
        // stands above the version the game writes.
        newer.Execute("CREATE TABLE future(x); PRAGMA user_version = 7");
    }
    const std::string before = FileBytes(DatabasePath());
    Restart();
    Record().MissionStarted(0);
    AskLetter("a", true);
    Record().MissionEnded(true);
    EXPECT_EQ(Record().Wins(0), 1);  // kept in memory this run
    EXPECT_TRUE(Log::Contains("written by a newer game"));
    Restart();
    // Compared after another Restart, so that anything written at the end of the run would show as
    // well.
    EXPECT_EQ(FileBytes(DatabasePath()), before);
    EXPECT_FALSE(std::filesystem::exists(dataFolder / "progress.db.damaged-1"));
}

TEST_F(ProgressRecordTest, UsesWriteAheadLoggingAndTheCurrentSchema) {
    // Using the record first makes sure that the database has been created before the test opens
    // it.
    Record().MissionStarted(0);
    SqliteDatabase file(DatabasePath());
    EXPECT_EQ(file.UserVersion(), ProgressRecord::SchemaVersion);
    // Write-ahead logging is a lasting property of the file, so this second connection sees the
    // mode the record chose.
    auto mode = file.Prepare("PRAGMA journal_mode");
    mode.Bind({});
    ASSERT_TRUE(mode.Step());
    EXPECT_EQ(mode.Text(0), "wal");
}
