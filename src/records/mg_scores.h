// The ten-row high-score table of the player record: rows are filled from the
// top, best first, and the first row with an empty score text ends the table.
#pragma once
#include <cstdint>
#include <string_view>

#include "records/mg_info.h"

// Enters a result into the table and returns its row, or -1 when it does not
// make the table (the record is then unchanged). The result goes to the first
// row that is empty or whose value it equals or beats (unsigned, so a tie
// goes to the newer result); the rows below move down one and the last row
// drops out. The text keeps at most 8 bytes. The row's name is left as it
// was: the caller writes the player's name into it next.
int MgInsertScore(MgInfo& record, std::string_view scoreText, uint32_t scoreValue);

// Writes the name the player entered (UTF-8) for a row MgInsertScore gave:
// into that row and as the record's playerName, the name offered next time,
// each as MgNameFromUtf8 stores it. A row outside the table sets playerName only.
void MgEnterName(MgInfo& record, int row, std::string_view name);

// Rows in use: the number of rows before the first empty score text.
int MgFilledScoreRows(const MgInfo& record);

// Empties every row of the table; the totals, the name, the window position
// and the identity stamp stay as they are.
void MgClearScores(MgInfo& record);
