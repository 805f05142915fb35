#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "content/SettingInfo.h"
#include "engine/storage/SaveFile.h"
#include "tests/content/ContentTestSetup.h"
#include "tests/support/KilledChild.h"

// A child process saves the settings over and over and is killed at a random
// moment; whatever moment that was, the next run must find the file as the
// last finished save left it or as the interrupted one would have, never
// damaged, empty or half written. Each round goes on from what is on disk.

namespace {

// Step n saves one choice: the language, the music, the effects in turn, each
// to a value other than its last, so any two neighbouring steps differ.
struct Choices {
    std::optional<int> language;
    std::optional<bool> music, effects;
    bool operator==(const Choices&) const = default;
};

constexpr std::array<int, 3> languages{10, 20, 23};

void SaveStep(SettingInfo& settings, std::int64_t step) {
    const std::int64_t turn = step / 3;
    switch (step % 3) {
        case 0: settings.Save_LanguageState(languages[turn % 3]); break;
        case 1: settings.Save_BGMState(turn % 2 == 1); break;
        default: settings.Save_AudioFXState(turn % 2 == 1); break;
    }
}

// What the file holds after steps 0 to `last` (nothing before step 0).
Choices AfterStep(std::int64_t last) {
    Choices choices;
    for (std::int64_t step = std::max<std::int64_t>(0, last - 2); step <= last; ++step) {
        const std::int64_t turn = step / 3;
        if (step % 3 == 0)
            choices.language = languages[turn % 3];
        else if (step % 3 == 1)
            choices.music = turn % 2 == 1;
        else
            choices.effects = turn % 2 == 1;
    }
    return choices;
}

Choices ReadBack(const std::filesystem::path& folder) {
    SaveFile file(folder);
    return {file.LoadInt("LanguageState", "setting"), file.LoadBool("BGMState", "setting"),
            file.LoadBool("AudioFXState", "setting")};
}

std::string Describe(const Choices& choices) {
    auto text = [](const auto& value) { return value ? std::to_string(*value) : std::string("-"); };
    return "language " + text(choices.language) + ", music " + text(choices.music) + ", effects " +
           text(choices.effects);
}

class SettingInfoKillTest : public ContentTest {
protected:
    // Saves from step `first` on and writes each finished step to `report`;
    // stops by itself after a bounded number of steps.
    static void SaveForEver(int report, std::int64_t first) {
        SettingInfo& settings = SettingInfo::Instance();
        for (std::int64_t step = first; step < first + 100000; ++step) {
            SaveStep(settings, step);
            if (::write(report, &step, sizeof step) != sizeof step) ::_exit(2);
        }
    }
};

}  // namespace

TEST_F(SettingInfoKillTest, KilledAtAnyMomentTheFileHoldsTheOldOrTheNewChoices) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 12000);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    std::int64_t next = 0;  // the first step not yet on disk
    int rounds = 0, interrupted = 0;
    for (; rounds < 40 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        const KilledChild round = KilledChild::Run([next](int report) { SaveForEver(report, next); },
                                                   std::chrono::microseconds(killAfterMicroseconds(random)), next - 1);
        const std::int64_t last = round.last;
        ASSERT_TRUE(round.started) << "the saving process reported no save within 10 s";
        ASSERT_TRUE(round.killed) << "the saving process ended by itself, status " << round.status;

        const Choices found = ReadBack(dataFolder);
        const Choices old = AfterStep(last), interruptedSave = AfterStep(last + 1);
        ASSERT_TRUE(found == old || found == interruptedSave)
            << "round " << rounds << ", after step " << last << ": found " << Describe(found) << "; expected "
            << Describe(old) << " or " << Describe(interruptedSave);
        ASSERT_GT(std::filesystem::file_size(dataFolder / "setting"), 0u);
        if (found == interruptedSave) ++interrupted;
        next = (found == old ? last : last + 1) + 1;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    // The game's own read of the file agrees with the last round's.
    EXPECT_EQ(SettingInfo::Instance().Load_LanguageState(), *AfterStep(next - 1).language);
    RecordProperty("interruptedSaves", interrupted);
}
