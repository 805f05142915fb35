/*
 * Runs up to thirty rounds on one data folder, so the questions of all rounds add up in the same
 * database. In each round the child writes the number of every solved question to a descriptor,
 * and after the kill the parent opens the database by itself and compares the counts with the last
 * number reported.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "content/ProgressRecord.h"
#include "engine/storage/SqliteDatabase.h"
#include "tests/content/ContentTestSetup.h"
#include "tests/support/KilledChild.h"

// A child process plays questions without rest and is killed at a random
// moment; the next run must find every question the child finished, at most
// one more (finished but not yet reported), each whole with its taps, and a
// database that passes its own check and is not set aside.

namespace {

constexpr int TapsPerQuestion = 3;

class ProgressRecordKillTest : public ContentTest {
protected:
    void PlayForEver(int report) {
        ProgressRecord& record = ProgressRecord::Instance();
        record.MissionStarted(0);
        for (std::int64_t question = 0; question < 100000; ++question) {
            record.QuestionAsked("q" + std::to_string(question));
            for (int tap = 0; tap < TapsPerQuestion; ++tap) {
                scene->Advance(0.25);
                // Only the last tap is right, so each question has two wrong taps before the one
                // that solves it.
                record.Tapped("x", tap == TapsPerQuestion - 1);
            }
            record.QuestionSolved();
            // Reported only after QuestionSolved has returned. A kill between the two leaves one
            // question on disk that was not reported. _exit ends the child without running the
            // exit handlers it shares with the parent.
            if (::write(report, &question, sizeof question) != sizeof question) ::_exit(2);
        }
    }

    struct Found {
        std::int64_t questions = 0, wholeQuestions = 0;
        std::string check;
    };
    Found ReadBack() const {
        SqliteDatabase file(dataFolder / ProgressRecord::FileName);
        Found found;
        // The LEFT JOIN keeps questions without taps, with n = 0; an inner join would hide them.
        // Two questions with 3 and 1 taps give a count of 2 and a sum of 1.
        auto count = file.Prepare(
            "SELECT COUNT(*), SUM(n = ?1) FROM (SELECT q.id, COUNT(t.number) AS n FROM questions q "
            "LEFT JOIN taps t ON t.question = q.id GROUP BY q.id)");
        count.Bind({std::int64_t{TapsPerQuestion}});
        if (count.Step()) {
            found.questions = count.Int(0);
            found.wholeQuestions = count.Int(1);
        }
        found.check = file.QuickCheck();
        return found;
    }
};

}  // namespace

TEST_F(ProgressRecordKillTest, KilledAtAnyMomentOnlyTheQuestionInProgressIsLost) {
    // Differs in each run and is shown on failure, so that the same delays can be tried again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 20000);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    std::int64_t before = 0;  // questions on disk before this round
    int rounds = 0;
    for (; rounds < 30 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        const KilledChild round = KilledChild::Run([this](int report) { PlayForEver(report); },
                                                   std::chrono::microseconds(killAfterMicroseconds(random)), -1);
        ASSERT_TRUE(round.started) << "the playing process finished no question within 10 s";
        ASSERT_TRUE(round.killed) << "the playing process ended by itself, status " << round.status;

        const Found found = ReadBack();
        ASSERT_EQ(found.check, "ok") << "round " << rounds;
        // Reported numbers start at 0 in each round: with 10 on disk before and a last report of
        // 4, 15 are finished, and 15 or 16 may be found.
        const std::int64_t finished = before + round.last + 1;
        ASSERT_TRUE(found.questions == finished || found.questions == finished + 1)
            << "round " << rounds << ": " << found.questions << " questions on disk, " << finished << " finished";
        ASSERT_EQ(found.wholeQuestions, found.questions) << "a question without all its taps";
        // Takes the count from disk, so a question that was kept but not reported is carried into
        // the next round.
        before = found.questions;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    // The deadline may end the loop early; too few rounds would prove little, so they do not pass.
    EXPECT_GE(rounds, 5);
}
