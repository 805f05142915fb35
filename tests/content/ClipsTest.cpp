#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/SaveConstData.h"
#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

// Every clip path the game can build resolves to a clip in the shipped resources.
namespace {
std::vector<std::string> AllClipPaths() {
    std::vector<std::string> paths;
    auto add = [&](std::string path) { paths.push_back(std::move(path)); };
    for (const char* language : {"Korean", "English"}) {
        const std::string voices = std::string("Audio_FX/Voices/") + language + "/";
        for (const char* character : {"PIMO", "NUVA", "KOBI", "DALU"}) {
            const std::string c = character;
            for (std::string_view letter : SaveConstData::Alphabet)
                add(voices + "AlphabetTTS/" + c + "/" + c + "_" + std::string(letter));
            for (int n = 0; n <= 3; ++n) add(voices + "Check/" + c + "/Right/" + c + "_Right" + std::to_string(n));
            for (int n = 0; n <= 4; ++n) add(voices + "Check/" + c + "/Wrong/" + c + "_Wrong" + std::to_string(n));
            for (int n = 0; n < static_cast<int>(SaveConstData::key_UI_TextEnding.size()); ++n)
                add(voices + "Success/" + c + "/" + c + "_Success" + std::to_string(n));
        }
        for (int mission = 0; mission <= 3; ++mission) {
            const std::string m = voices + "Missions/Mission_00" + std::to_string(mission);
            add(m);
            add(m + "_1");
            add(m + "_2");
        }
    }
    for (std::string_view word : SaveConstData::Words) add("TTS/" + std::string(word));
    for (std::string_view number : SaveConstData::Numbers) add("TTS/" + std::string(number));
    for (std::string_view letter : SaveConstData::Alphabet) add("TTS/" + std::string(letter));
    for (const char* sound : {"sfx_click", "sfx_getAnswer", "sfx_blankOpen1", "sfx_blankOpen2", "sfx_blankOpen3",
                              "sfx_blankOpen4", "sfx_blankOpen5", "sfx_blankOpen6", "sfx_firework4", "Win_fx",
                              "Pimo_gameIntro", "sfx_jump"})
        add(std::string("Audio_FX/") + sound);
    for (const char* music : {"bgm_lobby", "bgm_launcher", "bgm_mission0", "bgm_mission1", "bgm_mission2",
                              "bgm_mission3"})
        add(std::string("Audio_FX/BGM/") + music);
    return paths;
}
}  // namespace

TEST(ClipsTest, EveryPathTheGameBuildsHasAClip) {
    Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
    std::vector<std::string> paths = AllClipPaths();
    EXPECT_EQ(paths.size(), 2u * (4u * (52 + 4 + 5 + 4) + 12) + 58 + 10 + 52 + 12 + 6);
    std::vector<std::string> missing;
    std::vector<std::string> longLetters;  // a letter name a child waits for must stay short
    for (const std::string& path : paths) {
        auto clip = Resources::Load<AudioClip>(path);
        if (!clip || clip->length <= 0) missing.push_back(path);
        bool letter = path.find("/AlphabetTTS/") != std::string::npos ||
                      (path.starts_with("TTS/") && path.size() == 5);
        if (clip && letter && clip->length > 4) longLetters.push_back(path);
    }
    EXPECT_TRUE(longLetters.empty()) << longLetters.size() << " letter clips over 4 s, the first "
                                     << (longLetters.empty() ? "" : longLetters.front());
    std::string list;
    for (const std::string& path : missing) list += "\n  " + path;
    EXPECT_TRUE(missing.empty()) << missing.size() << " clips missing or empty:" << list;
    Resources::ClearCache();  // these clips are not needed after this test
}
