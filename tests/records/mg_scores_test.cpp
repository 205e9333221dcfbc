// Entering results into the ten-row table: where a result goes, what moves
// down, what drops out, and what stays untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "records/records.h"

namespace {

// A table whose row i holds score text "t<value>", name "n<i>" and `values[i]`.
MgInfo tableOf(const std::vector<uint32_t>& values)
{
    // Rows past values.size() stay zeroed, and an empty score text ends the table.
    MgInfo record{};
    for (size_t i = 0; i < values.size(); ++i) {
        MgScoreRow& row = record.scores[i];
        // snprintf cuts the text to the field's size and always ends it with a NUL.
        std::snprintf(row.scoreText, sizeof row.scoreText, "t%u", values[i]);
        std::snprintf(row.name, sizeof row.name, "n%u", static_cast<unsigned>(i));
        row.scoreValue = values[i];
    }
    return record;
}

// Ten strictly falling values fill every row.
const std::vector<uint32_t> kFullTable{1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};

// A row's text and name copied out as strings, so whole rows compare at once.
struct RowView {
    std::string text;
    std::string name;
    uint32_t value;
    bool operator==(const RowView&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RowView& row)
{
    return out << row.text << "/" << row.name << "/" << row.value;
}

std::vector<RowView> rowsOf(const MgInfo& record)
{
    std::vector<RowView> rows;
    // Only the filled rows are read, up to the first empty score text.
    for (int i = 0; i < MgFilledScoreRows(record); ++i) {
        const MgScoreRow& row = record.scores[i];
        rows.push_back({std::string(MgFieldText(row.scoreText)), std::string(MgFieldText(row.name)),
                        row.scoreValue});
    }
    return rows;
}

// The table is ordered from the highest value down, and a new result goes above any older one of
// equal value, so equal to row 9 enters at row 9 and pushes the old one out; values compare as
// unsigned, so 0x80000000 ranks above 0x7FFFFFFF.
TEST(MgInsertScore, PlacesResultsAsTheTableOrders)
{
    const struct {
        const char* what;
        std::vector<uint32_t> table;
        uint32_t value;
        int row;
        std::vector<uint32_t> after;  // values of the filled rows afterwards
    } cases[] = {
        {"empty table: first row", {}, 5, 0, {5}},
        {"worse than all of a partial table: first empty row", {30, 20}, 10, 2, {30, 20, 10}},
        {"best of a full table: the last row drops out",
         kFullTable,
         2000,
         0,
         {2000, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
        {"equal to row 3: above the older result",
         kFullTable,
         700,
         3,
         {1000, 900, 800, 700, 700, 600, 500, 400, 300, 200}},
        {"equal to row 9: replaces it",
         kFullTable,
         100,
         9,
         {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}},
        {"worse than row 9: not entered", kFullTable, 99, -1, kFullTable},
        {"values compare unsigned", {0x80000000u}, 0x7FFFFFFFu, 1, {0x80000000u, 0x7FFFFFFFu}},
    };
    // The answer is the row index the result went to, or -1 when it was not entered.
    for (const auto& c : cases) {
        MgInfo record = tableOf(c.table);
        EXPECT_EQ(MgInsertScore(record, "new", c.value), c.row) << c.what;
        std::vector<uint32_t> values;
        for (const RowView& row : rowsOf(record)) values.push_back(row.value);
        EXPECT_EQ(values, c.after) << c.what;
    }
}

TEST(MgInsertScore, MovesWholeRowsDownAndKeepsTheNewRowsName)
{
    MgInfo record = tableOf(kFullTable);
    // 700 goes in at row 3, above the older 700; rows 3 to 8 move down whole to rows 4 to 9, and
    // the old row 9 drops out.
    ASSERT_EQ(MgInsertScore(record, "12.34", 700), 3);
    const std::vector<RowView> rows = rowsOf(record);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[2], (RowView{"t800", "n2", 800}));
    // The new row still holds the name that was there; the dialog writes the player's.
    EXPECT_EQ(rows[3], (RowView{"12.34", "n3", 700}));
    // The moved row keeps its own name, n3, so names travel with their rows.
    EXPECT_EQ(rows[4], (RowView{"t700", "n3", 700}));
    EXPECT_EQ(rows[9], (RowView{"t200", "n8", 200}));
}

TEST(MgInsertScore, LeavesRowsPastTheFirstEmptyOneAlone)
{
    MgInfo record = tableOf(kFullTable);
    // An empty score text at row 4 ends the table there, though rows 5 to 9 still hold data.
    record.scores[4].scoreText[0] = '\0';  // the table ends at row 4
    const MgInfo before = record;
    // The worst result fills the first empty row without moving anything after it, so rows 5 to 9
    // stay as they were and all ten rows count as filled again.
    ASSERT_EQ(MgInsertScore(record, "x", 1), 4);
    EXPECT_EQ(std::memcmp(&record.scores[5], &before.scores[5], 5 * sizeof(MgScoreRow)), 0);
    EXPECT_EQ(MgFilledScoreRows(record), 10);
}

TEST(MgInsertScore, KeepsEightBytesOfTheTextAndChangesNothingWhenNotEntered)
{
    MgInfo record{};
    // Only the first 8 bytes of the score text are kept.
    ASSERT_EQ(MgInsertScore(record, "123456789", 1), 0);
    EXPECT_EQ(MgFieldText(record.scores[0].scoreText), "12345678");

    MgInfo full = tableOf(kFullTable);
    const MgInfo before = full;
    // 0 is below row 9's 100, so the result is not entered, and not a byte of the record changes.
    EXPECT_EQ(MgInsertScore(full, "0.01", 0), -1);
    EXPECT_EQ(std::memcmp(&full, &before, sizeof full), 0);
}

TEST(MgClearScores, EmptiesEveryRowAndKeepsTheRest)
{
    MgInfo record = tableOf(kFullTable);
    record.stampTick = 1;
    record.stampTime = 2;
    record.windowX = -3;
    record.windowY = 4;
    record.totalClicks = 5;
    record.totalPlayMs = 6;
    std::strcpy(record.playerName, "name");
    MgInfo expected = record;
    // Only the ten rows are zeroed; the stamp, position, counters and name are all kept.
    std::memset(expected.scores, 0, sizeof expected.scores);
    MgClearScores(record);
    EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);
    EXPECT_EQ(MgFilledScoreRows(record), 0);
}

}  // namespace
