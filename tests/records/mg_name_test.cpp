// Names between UTF-8 and the record's Shift-JIS fields, cut on whole
// characters only.
#include <gtest/gtest.h>

#include "record_samples.h"

namespace {

TEST(MgName, DefaultNameIsAnataInShiftJis)
{
    char field[20];
    EXPECT_EQ(MgNameFromUtf8("あなた", field), 6u);
    EXPECT_STREQ(field, kMgDefaultPlayerName);
    EXPECT_EQ(MgNameToUtf8(field), "あなた");
}

TEST(MgName, LongNamesLoseWholeCharactersOnly)
{
    const struct {
        const char* utf8;
        const char* kept;
        size_t bytes;
    } cases[] = {
        {"あいうえおかきく", "あいうえおかきく", 16},    // 8 double-byte: exactly 16
        {"あいうえおかきくけ", "あいうえおかきく", 16},  // 9th does not fit
        {"aあいうえおかきくけ", "aあいうえおかき", 15},  // 8th would split at byte 16
        {"abcdefghijklmnopqrs", "abcdefghijklmnop", 16},
        {"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂ", "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀ", 16},  // half-width kana: 1 byte
        {"ポロッタ", "ポロッタ", 8},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        MgInfo record{};
        EXPECT_EQ(MgNameFromUtf8(c.utf8, record.playerName), c.bytes) << c.utf8;
        EXPECT_EQ(MgNameToUtf8(record.playerName), c.kept) << c.utf8;
        EXPECT_EQ(MgNameFromUtf8(c.utf8, record.scores[3].name), c.bytes) << c.utf8;
        EXPECT_EQ(MgNameToUtf8(record.scores[3].name), c.kept) << c.utf8;
    }
}

TEST(MgName, WhatShiftJisCannotHoldBecomesAQuestionMark)
{
    const struct {
        std::string utf8;
        const char* stored;
    } cases[] = {
        {"a😀b", "a?b"},  // no such character in CP932
        {"a\xFF"
         "b",
         "a?b"},  // not UTF-8
        {"a\xE3\x81"
         "b",
         "a?"
         "?b"},  // cut-short sequence: each stray byte
        {std::string("ab\0cd", 5), "ab"},
    };
    for (const auto& c : cases) {
        char field[20];
        MgNameFromUtf8(c.utf8, field);
        EXPECT_STREQ(field, c.stored);
    }
}

TEST(MgName, TellsWhetherANameIsStoredAsItReadsAndItsSize)
{
    const struct {
        std::string utf8;
        size_t size;
    } cases[] = {
        {"", 0},
        {"abc 123", 7},
        {"山田ポロッタ", 12},
        {"ｱｲｳ", 3},  // half-width kana
        {"あいうえおかきくけ", 18},
        {"a😀", kMgNotCp932},     // no such character in CP932
        {"a\xFF", kMgNotCp932},  // not UTF-8
        {std::string("a\0b", 3), kMgNotCp932},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MgCp932Size(c.utf8), c.size) << c.utf8;
        EXPECT_EQ(MgUtf8FitsCp932(c.utf8), c.size != kMgNotCp932) << c.utf8;
    }
}

TEST(MgName, FieldsAreReadOnlyWithinTheirSize)
{
    MgInfo record;
    std::memset(&record, 'A', sizeof record);  // no NUL anywhere
    EXPECT_EQ(MgNameToUtf8(record.playerName), std::string(20, 'A'));
    EXPECT_EQ(MgNameToUtf8(record.scores[9].name), std::string(19, 'A'));
    EXPECT_EQ(MgFieldText(record.scores[0].scoreText).size(), 9u);

    char field[4] = {'x', '\x82', '\0', '\0'};  // lead byte without its trail
    EXPECT_EQ(MgNameToUtf8(field), "x\xEF\xBF\xBD");
    const char lone[3] = {'\x82', '\xA0', '\x82'};  // あ then a lead byte at the end
    EXPECT_EQ(MgNameToUtf8(lone), "あ\xEF\xBF\xBD");
}

}  // namespace
