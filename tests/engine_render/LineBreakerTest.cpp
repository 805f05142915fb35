/*
 * Checks line breaking and Korean word grouping against tables of expected strings. Break receives
 * a text, a width in pixels and a measuring function; the fixed character width used here makes
 * each expected line countable by hand. WordGroups is also tested directly, where a joined group
 * shows as one string that still holds its space.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/LineBreaker.h"

namespace {
using Lines = std::vector<std::string>;

// Ten pixels a character, whatever the script, so the cases read in characters.
int Monospace(std::string_view text) {
    int characters = 0;
    // Skips UTF-8 continuation bytes (10xxxxxx), so a three-byte Korean syllable measures 10 and
    // not 30.
    for (unsigned char byte : text) characters += (byte & 0xC0) != 0x80 ? 1 : 0;
    return characters * 10;
}

struct BreakCase {
    const char* why;
    const char* text;
    int widthInCharacters;
    Lines lines;
};

TEST(LineBreakerTest, BreaksIntoTheFewestMostEvenLinesWithoutAnOrphanOrASplitWordGroup) {
    // Filling each line greedily would put 23 characters of the quit question first and leave
    // "game?" alone; the expected break gives 14 and 14. "bbbb cccccc" is exactly 11 characters,
    // so a line may use the whole width.
    const BreakCase cases[] = {
        {"fits: one line", "Tap the letters", 20, {"Tap the letters"}},
        {"even lines, not a full first one", "Do you want to quit the game?", 25, {"Do you want to", "quit the game?"}},
        {"even over three lines",
         "one two three four five six seven eight nine",
         17,
         {"one two three", "four five six", "seven eight nine"}},
        {"two words last rather than one", "aaaa bbbb cccccc", 11, {"aaaa", "bbbb cccccc"}},
        {"an orphan only when nothing else fits", "aaaa bbbb cccccccc", 10, {"aaaa bbbb", "cccccccc"}},
        {"Korean: the verb keeps its auxiliary", "쉬운 단어로 놀아 보자.", 10, {"쉬운 단어로", "놀아 보자."}},
        {"Korean: a request stays whole", "이 숫자를 눌러 주세요", 8, {"이 숫자를", "눌러 주세요"}},
        {"a word wider than the width alone is cut", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"runs of spaces stay", "a  b", 10, {"a  b"}},
        {"an empty paragraph is one empty line", "", 10, {""}},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(LineBreaker::Break(c.text, c.widthInCharacters * 10, Monospace), c.lines);
    }
}

struct GroupCase {
    const char* text;
    Lines groups;
};

TEST(LineBreakerTest, KoreanWordGroupsJoinAVerbAndItsAuxiliaryOnly) {
    // The words of 한 번 더 stay three groups, so being short and adjacent is no reason to join.
    const GroupCase cases[] = {
        {"짝꿍 글자를 찾아서 눌러 줘!", {"짝꿍", "글자를", "찾아서", "눌러 줘!"}},
        {"글자를 하나씩 눌러서 단어를 만들어 보자!", {"글자를", "하나씩", "눌러서", "단어를", "만들어 보자!"}},
        {"다시 해 보자! 한 번 더 써 볼까?", {"다시", "해 보자!", "한", "번", "더", "써 볼까?"}},
        {"나도 먹고 싶어", {"나도", "먹고 싶어"}},
        // A closed syllable before 보 is an object, not a verb: 그림을 / 보고.
        {"그림을 보고 첫 글자를 찾아 줘!", {"그림을", "보고", "첫", "글자를", "찾아 줘!"}},
        {"Let's play again", {"Let's", "play", "again"}},
    };
    for (const GroupCase& c : cases) EXPECT_EQ(LineBreaker::WordGroups(c.text), c.groups) << c.text;
}
}  // namespace
