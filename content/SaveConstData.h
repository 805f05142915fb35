#pragma once
#include <array>
#include <span>
#include <string_view>

// The game's fixed content: settings file and keys, dialogue and praise
// keys, and the letter, number-word and word lists the quizzes draw from.
// Tables are constant arrays; a letter set is a span over one of them, and
// `Alphabet` is recognised by the address of its entries.
struct SaveConstData {
    using Table = std::span<const std::string_view>;

    static constexpr std::string_view FilePath = "setting";
    static constexpr std::string_view Key_LanguageState = "LanguageState";
    static constexpr std::string_view Key_BGMState = "BGMState";
    static constexpr std::string_view Key_AudioFXState = "AudioFXState";
    // Whether the character says the letter to a child who waits.
    static constexpr std::string_view Key_SpokenPromptState = "SpokenPromptState";
    static constexpr std::string_view Key_PracticeState = "PracticeState";

    static constexpr std::array<std::string_view, 4> key_UI_TextEnding{"UIText_Ending1", "UIText_Ending2",
                                                                       "UIText_Ending3", "UIText_Ending4"};

    static constexpr std::array<std::string_view, 8> key_UI_TextStarting{
        "UIText_Dialog1_Match",  "UIText_Dialog2_Match",  "UIText_Dialog1_WordHard", "UIText_Dialog2_WordHard",
        "UIText_Dialog1_Number", "UIText_Dialog2_Number", "UIText_Dialog1_WordEasy", "UIText_Dialog2_WordEasy"};

    static constexpr std::array<std::string_view, 52> Alphabet{
        "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r",
        "s", "t", "u", "v", "w", "x", "y", "z", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
        "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};

    static constexpr std::array<std::string_view, 26> Uppercase{"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                                "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                                "S", "T", "U", "V", "W", "X", "Y", "Z"};

    static constexpr std::array<std::string_view, 26> Lowercase{"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                                                "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                                                "s", "t", "u", "v", "w", "x", "y", "z"};

    static constexpr std::array<std::string_view, 10> Numbers{"one", "two",   "three", "four", "five",
                                                              "six", "seven", "eight", "nine", "ten"};

    static constexpr std::array<std::string_view, 58> Words{
        "apple",  "arrow",  "banana", "berry", "book",   "burger", "cat",    "cookie", "corn",   "cow",
        "dog",    "duck",   "earth",  "egg",   "fire",   "fish",   "gold",   "grape",  "hand",   "honey",
        "ice",    "jewel",  "juice",  "key",   "lemon",  "letter", "light",  "lion",   "magnet", "map",
        "milk",   "mute",   "nose",   "onion", "orange", "photo",  "pig",    "pizza",  "potato", "queen",
        "rabbit", "rocket", "ruler",  "star",  "sun",    "tablet", "tea",    "tomato", "ufo",    "upset",
        "video",  "wallet", "water",  "xmas",  "xray",   "yacht",  "yellow", "zebra"};

    // Whether `letters` is the Alphabet table itself, not an equal copy.
    static bool IsAlphabet(Table letters) { return letters.data() == Alphabet.data(); }

    SaveConstData() = delete;
};
