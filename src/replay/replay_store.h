// The replays of the high-score table's rows, one file per row, in a folder
// of the user's ($XDG_DATA_HOME/porotta/replays by default).
//
// Rows move down when a better result comes in, so a file is never named by
// its row: it is named by the row's value and a number that grows with
// every file kept, "VVVVVVVV-NNNNNNNNNNNNNNNN.pqr" (both in lower-case
// hexadecimal). A row then finds its file by what it holds, however far it
// moved, and keeping a new file never renames an old one. Rows of equal
// value stand newest first (a tie goes above), so among the files of one
// value the newest belongs to the highest of those rows; when the files of a
// value are fewer than its rows (a write failed, a file was deleted), which
// row lost its file can't be told, and none of those rows gets one rather
// than the wrong round.
//
// The table is the record's; the files only follow it. Nothing here ever
// changes the record, and a file that is missing, unreadable or damaged
// only means its row has no replay. Files are written whole or not at all
// (StagedFile: exclusive, owner-only, synced, renamed into place), in a
// folder reached without following another user's link and created
// owner-only. Names of any other form in the folder are left alone.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/mg_info.h"
#include "replay/replay.h"

// A stored replay's name, taken apart.
struct ReplayStoreName {
    uint32_t value = 0;
    uint64_t serial = 0;
};

// The name for a value and serial, and the other way round (false for a
// name not of that exact form).
std::string replayStoreName(uint32_t value, uint64_t serial);
bool parseReplayStoreName(std::string_view name, ReplayStoreName& out);

// For each row of the table, the name (of `names`) holding its replay, or
// empty; every name not in the result that is of the store's form belongs
// to no row (see replayStoreLeftovers).
std::array<std::string, kMgScoreRows> replayRowNames(const MgInfo& record,
                                                     const std::vector<std::string>& names);
// The names of the store's form that belong to no row: the files of rows
// that left the table. The files of a value with fewer files than rows are
// all kept (one of them may be the one a row lost).
std::vector<std::string> replayStoreLeftovers(const MgInfo& record,
                                              const std::vector<std::string>& names);

class CReplayStore {
public:
    // `folder` is created (with the folders above it, owner-only) when a
    // replay is first kept.
    explicit CReplayStore(std::string folder) : folder_(std::move(folder)) {}

    // $XDG_DATA_HOME/porotta/replays (an absolute XDG_DATA_HOME only), else
    // $HOME/.local/share/porotta/replays; empty when neither can be told.
    static std::string defaultFolder();

    const std::string& folder() const { return folder_; }

    // The table has just taken a result of `value` into a row: keeps the
    // encoded replay of that round as the newest file of the value, then
    // removes the files of rows that left the table. Empty on success, else
    // one line saying why (the table is as it was either way).
    std::string keep(const MgInfo& record, uint32_t value, std::string_view bytes);

    // Removes the files of rows that are no longer in the table.
    void prune(const MgInfo& record);

    // The path of the row's replay file, or empty when it has none.
    std::string rowPath(const MgInfo& record, int row) const;

    // Reads and decodes a replay file. False with `error` ("PATH: why").
    static bool load(const std::string& path, Replay& replay, std::string& error);

private:
    std::vector<std::string> names() const;

    std::string folder_;
};
