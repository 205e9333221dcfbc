/*
 * Keeps the record's score rows ordered best first. rowFor scans for the insertion row, and
 * MgInsertScore shifts the lower rows down and writes the text and value. MgEnterName fills in the
 * name afterwards. An empty score text marks the end of the table, and MgFilledScoreRows counts up
 * to it.
 */
#include "records/mg_scores.h"

#include <algorithm>
#include <cstring>

#include "records/mg_name.h"

namespace {

bool rowIsEmpty(const MgScoreRow& row) { return row.scoreText[0] == '\0'; }

// The row the result belongs in, or -1.
int rowFor(const MgInfo& record, uint32_t scoreValue)
{
    for (int i = 0; i < kMgScoreRows; ++i) {
        const MgScoreRow& row = record.scores[i];
        // With rows 900, 500 and then an empty row, a 500 lands in row 1 above the old 500, and a
        // 100 lands in row 2.
        if (rowIsEmpty(row) || scoreValue >= row.scoreValue) return i;
    }
    return -1;
}

}  // namespace

int MgInsertScore(MgInfo& record, std::string_view scoreText, uint32_t scoreValue)
{
    const int row = rowFor(record, scoreValue);
    if (row < 0) return -1;
    MgScoreRow* rows = record.scores;
    if (!rowIsEmpty(rows[row]))  // an empty row ends the table: nothing below it to keep
        std::copy_backward(rows + row, rows + kMgScoreRows - 1, rows + kMgScoreRows);
    MgScoreRow& entry = rows[row];
    // Leaves at least the last byte zero so the text stays terminated; the memset clears what a
    // longer earlier text left.
    const size_t length = std::min(scoreText.size(), sizeof entry.scoreText - 1);
    std::memset(entry.scoreText, 0, sizeof entry.scoreText);
    std::memcpy(entry.scoreText, scoreText.data(), length);
    entry.scoreValue = scoreValue;
    return row;
}

int MgFilledScoreRows(const MgInfo& record)
{
    int rows = 0;
    while (rows < kMgScoreRows && !rowIsEmpty(record.scores[rows])) ++rows;
    return rows;
}

void MgClearScores(MgInfo& record) { std::memset(record.scores, 0, sizeof record.scores); }

void MgEnterName(MgInfo& record, int row, std::string_view name)
{
    MgNameFromUtf8(name, record.playerName);
    if (row >= 0 && row < kMgScoreRows) MgNameFromUtf8(name, record.scores[row].name);
}
