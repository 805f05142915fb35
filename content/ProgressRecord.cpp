/*
 * Records missions and questions in SQLite and answers queries about them. Calls are expected in
 * the order mission started, question asked, taps and help, question solved, mission ended. The
 * open play and question live in memory, and a question reaches the database in one piece when it
 * closes. Row changes go through Write, which can replace a damaged database and try again;
 * queries go through Read, which logs a failure and gives an empty result. Wall time dates the
 * rows, while the scene's clock measures durations.
 */
#include "content/ProgressRecord.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>

#include "content/SaveConstData.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

// Built on first use, so a clock can be set before the record itself exists. While it holds no
// function, WallSeconds uses the system clock, so setting an empty function brings that clock
// back.
std::function<int64_t()>& WallClock() {
    static std::function<int64_t()> clock;
    return clock;
}

int64_t WallSeconds() {
    if (WallClock()) return WallClock()();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The longest format used here, date and time to the second, gives 19 characters and fits the
// buffer of 32. strftime returns 0 when a text does not fit, so a longer format would come out as
// an empty string.
std::string LocalTime(int64_t seconds, const char* format) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    std::array<char, 32> text{};
    const size_t length = std::strftime(text.data(), text.size(), format, &local);
    return std::string(text.data(), length);
}

std::string Day(int64_t seconds) { return LocalTime(seconds, "%Y-%m-%d"); }

double ClockNow() { return Scene::Active().clock.Time(); }

// Each step takes the schema from its index's version to the next; a step
// once shipped never changes, a new one is appended.
constexpr std::array<const char*, ProgressRecord::SchemaVersion> migrations{
    R"sql(
    CREATE TABLE plays(
        id INTEGER PRIMARY KEY,
        mission INTEGER NOT NULL,
        started_at INTEGER NOT NULL,
        day TEXT NOT NULL,
        seconds REAL NOT NULL DEFAULT 0,
        won INTEGER NOT NULL DEFAULT 0);
    CREATE TABLE questions(
        id INTEGER PRIMARY KEY,
        play INTEGER REFERENCES plays(id) ON DELETE CASCADE,
        mission INTEGER NOT NULL,
        item TEXT NOT NULL,
        asked_at INTEGER NOT NULL,
        solved INTEGER NOT NULL,
        seconds_to_right REAL,
        first_right INTEGER NOT NULL,
        prompted INTEGER NOT NULL,
        glowed INTEGER NOT NULL);
    CREATE INDEX questions_by_item ON questions(item, id);
    CREATE TABLE taps(
        question INTEGER NOT NULL REFERENCES questions(id) ON DELETE CASCADE,
        number INTEGER NOT NULL,
        seconds REAL NOT NULL,
        letter TEXT NOT NULL,
        right INTEGER NOT NULL,
        PRIMARY KEY(question, number));
    )sql",
};

}  // namespace

void ProgressRecord::SetWallClock(std::function<int64_t()> secondsNow) { WallClock() = std::move(secondsNow); }

ProgressRecord::ProgressRecord() : db(Open()) {}

// Tries the file, then a fresh file if the old one is damaged, then a database in memory.
// OpenFresh's connection is destroyed as its exception leaves, so the file is already closed when
// SetAside renames it.
SqliteDatabase ProgressRecord::Open() {
    std::error_code error;
    // The result is not checked here: a folder that could not be made shows up as a failure to
    // open the file below.
    std::filesystem::create_directories(Application::PersistentDataPath(), error);
    const std::string path = (std::filesystem::path(Application::PersistentDataPath()) / FileName).string();
    try {
        return OpenFresh(path);
    } catch (const SqlError& failure) {
        if (failure.IsDamage()) {
            SetAside(path, failure.what());
            try {
                return OpenFresh(path);
            } catch (const SqlError& again) {
                Log::Error(std::string("Progress record could not be started again: ") + again.what());
            }
        } else {
            Log::Error(std::string("Progress record \"") + FileName +
                       "\" left as it is, kept in memory this run: " + failure.what());
        }
    }
    SqliteDatabase memory = SqliteDatabase::InMemory();
    Migrate(memory);
    return memory;
}

// Version and integrity are checked before the journal mode and the migrations change the file, so
// a newer or damaged one is turned away first.
SqliteDatabase ProgressRecord::OpenFresh(const std::string& path) {
    SqliteDatabase database(path);
    // The first read finds a file that is no database at all.
    const int version = database.UserVersion();
    // Thrown with a code that does not stand for damage, so Open leaves the file in place. With
    // SchemaVersion 1, a file of version 2 ends here.
    if (version > SchemaVersion)
        throw SqlError(SQLITE_CANTOPEN, "written by a newer game (schema " + std::to_string(version) + ")");
    if (std::string check = database.QuickCheck(); check != "ok") {
        // The check can report several problems, one per line; spaces keep the log entry on one
        // line.
        std::replace(check.begin(), check.end(), '\n', ' ');
        throw SqlError(SQLITE_CORRUPT, check);
    }
    if (const std::string mode = database.UseWriteAheadLog(); mode != "wal")
        Log::Info("Progress record: no write-ahead log here, journal mode \"" + mode + "\"");
    // SQLite keeps these settings per connection and ignores foreign_keys inside a transaction, so
    // they come before Migrate opens one. FULL syncs the write-ahead log at each commit.
    database.Execute("PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON");
    Migrate(database);
    return database;
}

// A new file reports version 0 and runs the steps from migrations[0]; a file already at
// SchemaVersion runs none. SchemaVersion also sizes the array, so raising it without adding a step
// leaves a null pointer in place of the SQL.
void ProgressRecord::Migrate(SqliteDatabase& database) {
    for (int version = database.UserVersion(); version < SchemaVersion; ++version) {
        // The step and its version number commit together: a kill in between leaves the old
        // version with the old tables, and the next start runs the same step again.
        SqliteDatabase::Transaction step(database);
        database.Execute(migrations[version]);
        database.SetUserVersion(version + 1);
        step.Commit();
    }
}

// Moves the file to the first free name, ".damaged-1", then ".damaged-2" and so on, and its
// companions under the same number. The connection must be closed first. If all 999 names are
// taken, nothing is moved.
void ProgressRecord::SetAside(const std::string& path, const std::string& reason) {
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = path + ".damaged-" + std::to_string(n);
        std::error_code error;
        // rename would silently replace an existing file, so names in use are skipped to keep
        // earlier copies. symlink_status does not follow links, so a dangling link counts as taken
        // too.
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, error))) continue;
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            Log::Error("Progress record is damaged (" + reason +
                       ") and could not be moved aside: " + std::strerror(errno));
            // The contents are given up here, because the next open would otherwise meet the same
            // damaged file.
            std::filesystem::remove(path, error);
        } else {
            Log::Error("Progress record is damaged (" + reason + "); kept aside as \"" +
                       std::filesystem::path(aside).filename().string() + "\", a new one is started");
        }
        // The log and index belong to the damaged file, never to the new one.
        for (const char* companion : {"-wal", "-shm"}) {
            const std::string from = path + companion;
            if (std::filesystem::exists(from, error) && ::rename(from.c_str(), (aside + companion).c_str()) != 0)
                std::filesystem::remove(from, error);
        }
        return;
    }
}

// When the exception is caught, the statements and transaction inside `write` are already gone, so
// the connection can be closed and its file renamed. A `write` that needs play->id must read it
// when it runs, not before: the second attempt comes after InsertPlay has given the play a new id.
void ProgressRecord::Write(const char* what, const std::function<void()>& write) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            write();
            return;
        } catch (const SqlError& failure) {
            // Damage on the second attempt ends here as well, so a database that keeps failing
            // cannot cause endless retries.
            if (!failure.IsDamage() || attempt > 0) {
                Log::Error(std::string("Progress record could not keep ") + what + ": " + failure.what());
                return;
            }
            const std::string path = (std::filesystem::path(Application::PersistentDataPath()) / FileName).string();
            db.reset();
            SetAside(path, failure.what());
            db.emplace(Open());
            // The play's row went with the damaged file.
            if (play) try {
                    InsertPlay();
                } catch (const SqlError& again) {
                    Log::Error(std::string("Progress record could not start again: ") + again.what());
                    return;
                }
        }
    }
}

// Needs `play` to be set. One reading of the clock gives both started_at and day, so the two
// cannot fall on different sides of midnight. Until an insert succeeds, a new play's id stays 0.
void ProgressRecord::InsertPlay() {
    const int64_t now = WallSeconds();
    db->Run("INSERT INTO plays(mission, started_at, day) VALUES(?1, ?2, ?3)", {int64_t{play->mission}, now, Day(now)});
    play->id = db->LastInsertId();
}

// Unlike Write, this does not set a damaged file aside. The default result reads as no data: an
// empty list, 0 wins, or NeverSeen, the first value of Knowledge.
template <class Result>
Result ProgressRecord::Read(const char* what, const std::function<Result()>& read) {
    try {
        return read();
    } catch (const SqlError& failure) {
        Log::Error(std::string("Progress record could not read ") + what + ": " + failure.what());
        return Result{};
    }
}

// A play still running is first closed as not won. `play` is filled before the write because
// InsertPlay takes the mission from it.
void ProgressRecord::MissionStarted(int mission) {
    if (play) MissionEnded(false);
    play = Play{0, mission, ClockNow()};
    Write("the mission played", [this] { InsertPlay(); });
}

// A question still open is written unsolved even if it had no taps, whereas MissionEnded drops one
// without taps.
void ProgressRecord::QuestionAsked(const std::string& item) {
    if (question) WriteQuestion(false);
    question = OpenQuestion{item, WallSeconds(), ClockNow(), {}, std::nullopt, false, false};
}

// Times count from the moment the question was asked. Each right tap overwrites secondsToRight, so
// right taps at 2.0 and 5.5 seconds leave 5.5. With no open question the tap is ignored.
void ProgressRecord::Tapped(const std::string& letter, bool right) {
    if (!question) return;
    const double seconds = ClockNow() - question->askedOnClock;
    question->taps.push_back({letter, seconds, right});
    if (right) question->secondsToRight = seconds;
}

void ProgressRecord::HelpGiven(Help help) {
    if (!question) return;
    (help == Help::Prompt ? question->prompted : question->glowed) = true;
}

void ProgressRecord::QuestionSolved() {
    if (question) WriteQuestion(true);
}

// The question is written before `play` is reset, since WriteQuestion drops it when there is no
// play. The final time replaces the running total left by the last question.
void ProgressRecord::MissionEnded(bool won) {
    if (question && !question->taps.empty()) WriteQuestion(false);
    question.reset();
    if (!play) return;
    Write("the mission's end", [this, won] {
        db->Run("UPDATE plays SET seconds = ?1, won = ?2 WHERE id = ?3",
                {ClockNow() - play->startedOnClock, int64_t{won}, play->id});
    });
    play.reset();
}

// The question leaves the member before the write, so it is closed even if the write fails. The
// lambda only reads `done`, which keeps it whole for a second attempt.
void ProgressRecord::WriteQuestion(bool solved) {
    OpenQuestion done = std::move(*question);
    question.reset();
    if (!play) return;
    Write("a question", [this, &done, solved] {
        SqliteDatabase::Transaction transaction(*db);
        // Only the first tap counts: wrong then right gives 0, and so does no tap at all.
        const bool firstRight = !done.taps.empty() && done.taps.front().right;
        // The play is NULL when its row could not be inserted, as id 0 would point at no play.
        // seconds_to_right is NULL for an unsolved question, even if some taps were right.
        db->Run(
            "INSERT INTO questions(play, mission, item, asked_at, solved, seconds_to_right, first_right, prompted, "
            "glowed) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
            {play->id ? SqliteDatabase::Value(play->id) : SqliteDatabase::Value(nullptr), int64_t{play->mission},
             done.item, done.askedAt, int64_t{solved},
             solved && done.secondsToRight ? SqliteDatabase::Value(*done.secondsToRight)
                                           : SqliteDatabase::Value(nullptr),
             int64_t{firstRight}, int64_t{done.prompted}, int64_t{done.glowed}});
        const int64_t id = db->LastInsertId();
        auto insertTap =
            db->Prepare("INSERT INTO taps(question, number, seconds, letter, right) VALUES(?1, ?2, ?3, ?4, ?5)");
        for (size_t i = 0; i < done.taps.size(); ++i) {
            const Tap& tap = done.taps[i];
            insertTap.Bind({id, static_cast<int64_t>(i), tap.seconds, tap.letter, int64_t{tap.right}}).Step();
        }
        // Brings the play's time up to date with each question, so a kill during the mission loses
        // only the time since the last one written.
        db->Run("UPDATE plays SET seconds = ?1 WHERE id = ?2", {ClockNow() - play->startedOnClock, play->id});
        transaction.Commit();
    });
}

// SQLite comparisons give 0 or 1, so one query serves both lists. For words ?2 is 0: mission 2
// gives (2 = 0) = 0, which holds, while mission 0 gives 1 = 0, which does not.
std::vector<ProgressRecord::ItemSummary> ProgressRecord::Items(bool letters) {
    return Read<std::vector<ItemSummary>>("the questions", [this, letters] {
        auto rows = db->Prepare(
            "SELECT item, COUNT(*), SUM(first_right), MAX(asked_at) FROM questions "
            "WHERE (mission = ?1) = ?2 GROUP BY item ORDER BY item");
        rows.Bind({int64_t{LetterMission}, int64_t{letters}});
        std::vector<ItemSummary> items;
        while (rows.Step())
            items.push_back({rows.Text(0), static_cast<int>(rows.Int(1)), static_cast<int>(rows.Int(2)),
                             LocalTime(rows.Int(3), "%Y-%m-%dT%H:%M:%S")});
        return items;
    });
}

// A play counts wholly for the day it started on: 20 minutes begun at 23:50 go to the earlier day.
std::vector<ProgressRecord::DayMinutes> ProgressRecord::MinutesPerDay() {
    return Read<std::vector<DayMinutes>>("the days played", [this] {
        auto rows = db->Prepare("SELECT day, SUM(seconds) FROM plays GROUP BY day ORDER BY day");
        rows.Bind({});
        std::vector<DayMinutes> days;
        while (rows.Step()) days.push_back({rows.Text(0), rows.Real(1) / 60.0});
        return days;
    });
}

// Counts back from a single reading of the clock. For a count of 3, `back` runs 2, 1, 0; a count
// of 0 or less gives an empty list.
std::vector<std::string> ProgressRecord::LastDays(int count) {
    std::vector<std::string> days;
    const std::time_t now = static_cast<std::time_t>(WallSeconds());
    for (int back = count - 1; back >= 0; --back) {
        std::tm local{};
        localtime_r(&now, &local);
        // This may reach zero or below; mktime carries it into the month before. On 1 March, two
        // days back is day -1, which becomes 27 February in a common year.
        local.tm_mday -= back;
        // Noon keeps a day's step clear of the hour a clock change moves.
        local.tm_hour = 12;
        // Lets mktime work out whether summer time holds on that day, which can differ from today.
        local.tm_isdst = -1;
        days.push_back(Day(std::mktime(&local)));
    }
    return days;
}

// Both sides get their day text from Day, so they match as plain strings. There is one entry per
// day asked for, 0.0 where nothing was played.
std::vector<double> ProgressRecord::MinutesOnLastDays(int count) {
    std::map<std::string, double> byDay;
    for (const DayMinutes& day : MinutesPerDay()) byDay[day.day] = day.minutes;
    std::vector<double> minutes;
    for (const std::string& day : LastDays(count)) {
        const auto found = byDay.find(day);
        minutes.push_back(found == byDay.end() ? 0.0 : found->second);
    }
    return minutes;
}

int ProgressRecord::Wins(int mission) {
    return Read<int>("the wins", [this, mission] {
        auto rows = db->Prepare("SELECT COUNT(*) FROM plays WHERE mission = ?1 AND won = 1");
        rows.Bind({int64_t{mission}});
        return rows.Step() ? static_cast<int>(rows.Int(0)) : 0;
    });
}

// The newest four are picked by id, so a changed device clock does not disturb them. Three right
// out of three is already Known; one right out of one is still Practising.
ProgressRecord::Knowledge ProgressRecord::KnowledgeOf(const std::string& letter) {
    return Read<Knowledge>("a letter", [this, &letter] {
        auto rows = db->Prepare(
            "SELECT COUNT(*), COALESCE(SUM(first_right), 0) FROM (SELECT first_right FROM questions "
            "WHERE item = ?1 AND mission = ?2 ORDER BY id DESC LIMIT 4)");
        rows.Bind({letter, int64_t{LetterMission}});
        if (!rows.Step() || rows.Int(0) == 0) return Knowledge::NeverSeen;
        return rows.Int(1) >= 3 ? Knowledge::Known : Knowledge::Practising;
    });
}

// Joins the lower and upper case forms of each letter. One form still being practised is enough to
// put the letter in the front group, while its share of right first taps covers all questions on
// both forms: 1 of 4 for "a" and 2 of 2 for "A" give 3 / 6 = 0.5.
std::vector<int> ProgressRecord::HardestFirst() {
    struct Letter {
        int index;
        bool practising;
        double rightShare;
    };
    std::vector<Letter> letters;
    std::map<std::string, ItemSummary> seen;
    for (ItemSummary& item : Letters()) seen[item.item] = item;
    for (int i = 0; i < 26; ++i) {
        const std::string lower(SaveConstData::Lowercase[i]), upper(SaveConstData::Uppercase[i]);
        int asked = 0, right = 0;
        bool practising = false;
        for (const std::string& form : {lower, upper}) {
            if (auto found = seen.find(form); found != seen.end()) {
                asked += found->second.asked;
                right += found->second.rightFirstTime;
            }
            practising = practising || KnowledgeOf(form) == Knowledge::Practising;
        }
        // A letter never asked gets 1.0, which avoids dividing by zero.
        letters.push_back({i, practising, asked ? static_cast<double>(right) / asked : 1.0});
    }
    // Letters not being practised compare as equal whatever their share, so the stable sort leaves
    // them in alphabetical order. Among the practised ones, 0.25 comes before 0.5.
    std::stable_sort(letters.begin(), letters.end(), [](const Letter& a, const Letter& b) {
        if (a.practising != b.practising) return a.practising;
        return a.practising && a.rightShare < b.rightShare;
    });
    std::vector<int> order;
    for (const Letter& letter : letters) order.push_back(letter.index);
    return order;
}

nlohmann::json ProgressRecord::Summary() {
    auto items = [](const std::vector<ItemSummary>& list) {
        // Starts as an object so that an empty list prints as {} and not as null.
        nlohmann::json object = nlohmann::json::object();
        for (const ItemSummary& item : list)
            object[item.item] = {
                {"asked", item.asked}, {"right_first_time", item.rightFirstTime}, {"last_seen", item.lastSeen}};
        return object;
    };
    nlohmann::json days = nlohmann::json::object();
    for (const DayMinutes& day : MinutesPerDay()) days[day.day] = {{"minutes", day.minutes}};
    return {{"letters", items(Letters())}, {"words", items(Words())}, {"days", days}};
}

void ProgressRecord::Clear() {
    // Dropped without being written, or it would reappear in the emptied record.
    question.reset();
    Write("a new start", [this] {
        SqliteDatabase::Transaction transaction(*db);
        // Rows that refer to others go first, so this does not depend on cascading, which Open
        // does not switch on for the database in memory.
        db->Execute("DELETE FROM taps; DELETE FROM questions; DELETE FROM plays");
        transaction.Commit();
    });
    // A mission running now goes on being recorded from here.
    if (play) Write("the mission played", [this] { InsertPlay(); });
}
