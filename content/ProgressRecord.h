#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/SqliteDatabase.h"
#include "flow/Singleton.h"

// What the child did, kept on the device in the SQLite database
// "progress.db" of the persistent data folder and never sent anywhere: each
// mission played (when, how long, won or not) and each question (the letter
// or word, when it was asked, every tap with its time and verdict, the time
// to the right answer, whether the first tap was right, whether the spoken
// prompt or the glow had to help).
//
// A question is written in one transaction when it is solved or left, so a
// kill at any moment loses at most the question in progress. A database that
// is damaged is set aside beside it ("progress.db.damaged-N") and a new one
// started; one that cannot be opened, or that a newer game wrote, is left as
// it is and this run keeps its record in memory. The game never stops for
// the record: every failure is a log line.
class ProgressRecord : public Singleton<ProgressRecord> {
public:
    static constexpr const char* FileName = "progress.db";
    static constexpr int SchemaVersion = 1;
    // The match mission asks letters; the others words.
    static constexpr int LetterMission = 0;

    enum class Help { Prompt, Glow };
    enum class Knowledge { NeverSeen, Practising, Known };

    struct ItemSummary {
        std::string item;
        int asked = 0;
        int rightFirstTime = 0;
        std::string lastSeen;  // local time, "YYYY-MM-DDTHH:MM:SS"
    };
    struct DayMinutes {
        std::string day;  // "YYYY-MM-DD", local
        double minutes = 0;
    };

    // Seconds since 1970 for the dates of the record (not for timings, which
    // follow the scene's clock); tests put in their own calendar.
    static void SetWallClock(std::function<int64_t()> secondsNow);

    void MissionStarted(int mission);
    // The letter or word to find now; ends (and writes) a question still open.
    void QuestionAsked(const std::string& item);
    void Tapped(const std::string& letter, bool right);
    void HelpGiven(Help help);
    void QuestionSolved();
    // Won, or left: a question still open with taps is written unsolved.
    void MissionEnded(bool won);

    std::vector<ItemSummary> Letters() { return Items(true); }
    std::vector<ItemSummary> Words() { return Items(false); }
    // The days with play, oldest first.
    std::vector<DayMinutes> MinutesPerDay();
    // The `count` days up to today ("YYYY-MM-DD"), oldest first, and the
    // minutes played on each.
    std::vector<std::string> LastDays(int count);
    std::vector<double> MinutesOnLastDays(int count);
    int Wins(int mission);
    // From the letter's own last four questions: known when right on the
    // first tap in three of them.
    Knowledge KnowledgeOf(const std::string& letter);
    // The 26 letter indexes (0 = a): the letters practised and not yet known,
    // hardest first (the fewest right first taps), then the rest in order.
    std::vector<int> HardestFirst();
    // The summary the automation prints.
    nlohmann::json Summary();
    // "Start again": forgets everything played.
    void Clear();

protected:
    ProgressRecord();

private:
    struct Tap {
        std::string letter;
        double seconds;
        bool right;
    };
    struct OpenQuestion {
        std::string item;
        int64_t askedAt = 0;
        double askedOnClock = 0;
        std::vector<Tap> taps;
        std::optional<double> secondsToRight;
        bool prompted = false, glowed = false;
    };
    struct Play {
        int64_t id = 0;
        int mission = 0;
        double startedOnClock = 0;
    };

    std::optional<SqliteDatabase> db;
    std::optional<Play> play;
    std::optional<OpenQuestion> question;

    static SqliteDatabase Open();
    static SqliteDatabase OpenFresh(const std::string& path);
    static void Migrate(SqliteDatabase& database);
    static void SetAside(const std::string& path, const std::string& reason);

    // Runs `write`; a damaged database is set aside and `write` tried once
    // on a new one; any other failure is logged and dropped.
    void Write(const char* what, const std::function<void()>& write);
    void InsertPlay();
    void WriteQuestion(bool solved);
    void UpdatePlaySeconds();
    std::vector<ItemSummary> Items(bool letters);
    template <class Result>
    Result Read(const char* what, const std::function<Result()>& read);
};
