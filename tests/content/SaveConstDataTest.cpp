/*
 * Pins the constant string tables of SaveConstData: their lengths, their order and the form of the
 * words. The tables are read directly and without a fixture, so the tests share no changing state
 * and can run in any order. Code that picks from a table by index or tells it apart by address
 * depends on what is checked here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/SaveConstData.h"

TEST(SaveConstDataTest, TablesHaveTheirLengths) {
    EXPECT_EQ(SaveConstData::key_UI_TextEnding.size(), 4u);
    EXPECT_EQ(SaveConstData::key_UI_TextStarting.size(), 8u);
    EXPECT_EQ(SaveConstData::Alphabet.size(), 52u);
    EXPECT_EQ(SaveConstData::Uppercase.size(), 26u);
    EXPECT_EQ(SaveConstData::Lowercase.size(), 26u);
    EXPECT_EQ(SaveConstData::Numbers.size(), 10u);
    EXPECT_EQ(SaveConstData::Words.size(), 58u);
    EXPECT_EQ(SaveConstData::FilePath, "setting");
}

TEST(SaveConstDataTest, AlphabetIsLowerThenUpperAndRecognisedByIdentity) {
    EXPECT_EQ(SaveConstData::Alphabet[0], "a");
    EXPECT_EQ(SaveConstData::Alphabet[25], "z");
    EXPECT_EQ(SaveConstData::Alphabet[26], "A");
    EXPECT_EQ(SaveConstData::Alphabet[51], "Z");
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(SaveConstData::Alphabet[i], SaveConstData::Lowercase[i]);
        EXPECT_EQ(SaveConstData::Alphabet[26 + i], SaveConstData::Uppercase[i]);
    }
    EXPECT_TRUE(SaveConstData::IsAlphabet(SaveConstData::Alphabet));
    // The copy holds the same 52 views in a buffer of its own, so only the address can tell it
    // from the table.
    std::vector<std::string_view> copy(SaveConstData::Alphabet.begin(), SaveConstData::Alphabet.end());
    EXPECT_FALSE(SaveConstData::IsAlphabet(copy)) << "an equal copy is not the table";
    // Comparing data pointers proves that Table hands back the table's own storage and not an
    // equal copy.
    EXPECT_EQ(SaveConstData::Table(SaveConstData::Alphabet).data(), SaveConstData::Alphabet.data());
}

TEST(SaveConstDataTest, WordsAreSortedLowerCaseShortAndCoverEveryFirstLetter) {
    EXPECT_TRUE(std::is_sorted(SaveConstData::Words.begin(), SaveConstData::Words.end()));
    std::set<char> firstLetters;
    for (auto word : SaveConstData::Words) {
        EXPECT_GE(word.size(), 3u) << word;
        EXPECT_LE(word.size(), 6u) << word;
        EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << word;
        firstLetters.insert(word[0]);
    }
    // The letters were checked above to lie between a and z, so 26 different ones leave no letter
    // out.
    EXPECT_EQ(firstLetters.size(), 26u);
}
