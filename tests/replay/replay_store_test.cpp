// The replays kept for the high-score table: each row finds its own file
// however far it moved down, ties go newest first, a row whose file can't be
// told gets none, the files of rows that left go, and the files themselves
// are written whole into an owner-only folder made for them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/scratch_dir.h"
#include "records/mg_scores.h"
#include "replay/event_writer.h"
#include "replay/replay_codec.h"
#include "replay/replay_store.h"

namespace {

MgInfo tableOf(const std::vector<uint32_t>& values)
{
    MgInfo record{};
    for (const uint32_t value : values) MgInsertScore(record, "1.00", value);
    return record;
}

std::string name(uint32_t value, uint64_t serial) { return replayStoreName(value, serial); }

struct MappingCase {
    const char* what;
    std::vector<uint32_t> inserted;  // in the order the results came
    std::vector<std::string> files;
    std::vector<std::string> rows;  // expected name per filled row ("" none)
    std::vector<std::string> leftovers;
};

TEST(ReplayStore, RowsFindTheirFilesByValueAndTiesNewestFirst)
{
    const std::vector<MappingCase> cases = {
        {"rows moved down by better results keep their files",
         {5, 9, 7},
         {name(5, 1), name(9, 2), name(7, 3)},
         {name(9, 2), name(7, 3), name(5, 1)},
         {}},
        {"a tie goes above: the newer file is the higher row's",
         {5, 5},
         {name(5, 10), name(5, 20)},
         {name(5, 20), name(5, 10)},
         {}},
        {"a tie short of a file gives none of its rows one, and keeps what is there",
         {5, 5, 3},
         {name(5, 10), name(3, 11)},
         {"", "", name(3, 11)},
         {}},
        {"a row without a file leaves the others theirs",
         {8, 5},
         {name(5, 1)},
         {"", name(5, 1)},
         {}},
        {"files of values not in the table, and the oldest of a tie that lost a row, go",
         {5, 5},
         {name(5, 1), name(5, 2), name(5, 3), name(6, 4)},
         {name(5, 3), name(5, 2)},
         {name(5, 1), name(6, 4)}},
        {"names of any other form are not the store's",
         {5},
         {"00000005-000000000000000A.pqr", "00000005-0000000000000001.pqr.bak",
          ".00000005-0000000000000001.pqr.x1", "5-1.pqr", name(5, 7)},
         {name(5, 7)},
         {}},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MgInfo record = tableOf(c.inserted);
        const auto rows = replayRowNames(record, c.files);
        ASSERT_EQ(MgFilledScoreRows(record), int(c.rows.size()));
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i], i < c.rows.size() ? c.rows[i] : "") << "row " << i;
        EXPECT_EQ(replayStoreLeftovers(record, c.files), c.leftovers);
    }
}

TEST(ReplayStore, NamesRoundTrip)
{
    ReplayStoreName parsed;
    ASSERT_TRUE(parseReplayStoreName(name(0xFFFFFFFFu, 0x0123456789ABCDEFull), parsed));
    EXPECT_EQ(parsed.value, 0xFFFFFFFFu);
    EXPECT_EQ(parsed.serial, 0x0123456789ABCDEFull);
    EXPECT_EQ(name(0xFFFFFFFFu, 0x0123456789ABCDEFull), "ffffffff-0123456789abcdef.pqr");
}

std::string sampleReplayBytes(uint32_t value)
{
    ReplayEventWriter writer(16);
    ReplayInputs in;
    in.runState = klRunRunning;
    writer.pass(in);
    Replay r;
    r.gameVersion = "2.10";
    r.productCode = "PQ210";
    r.stepMs = 16;
    r.passes = writer.passes();
    r.eventCount = writer.events();
    r.events = writer.takeBytes();
    r.outcome = ReplayOutcome::Result;
    r.resultText = "1.00";
    r.resultValue = value;
    return encodeReplay(r);
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Eleven results into a ten-row table through the store, as the game keeps
// them: each row's file holds its own round, the row that fell off has no
// file left, and the folders made on the way are the user's alone.
TEST(ReplayStore, KeepsOneFilePerRowAndDropsTheRowThatLeft)
{
    ScratchDir scratch;
    CReplayStore store((scratch.path() / "data/porotta/replays").string());
    MgInfo record{};
    const std::vector<uint32_t> values = {50, 40, 60, 10, 70, 20, 80, 30, 90, 45, 55};
    for (const uint32_t value : values) {
        ASSERT_GE(MgInsertScore(record, "1.00", value), 0);
        ASSERT_EQ(store.keep(record, value, sampleReplayBytes(value)), "");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(store.folder()), {}), 10);
    for (int row = 0; row < kMgScoreRows; ++row) {
        SCOPED_TRACE(row);
        const std::string path = store.rowPath(record, row);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(contents(path), sampleReplayBytes(record.scores[row].scoreValue));
        Replay loaded;
        std::string error;
        ASSERT_TRUE(CReplayStore::load(path, loaded, error)) << error;
        EXPECT_EQ(loaded.resultValue, record.scores[row].scoreValue);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    for (const char* folder : {"data", "data/porotta", "data/porotta/replays"}) {
        struct stat st {};
        ASSERT_EQ(::stat((scratch.path() / folder).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
}

// The table never depends on its files: a deleted or damaged file only
// leaves its row without a replay, and a folder that can't be made is a
// message, not a failure of anything else.
TEST(ReplayStore, MissingDamagedOrUnwritableFilesOnlyCostTheirRow)
{
    ScratchDir scratch;
    CReplayStore store((scratch.path() / "replays").string());
    MgInfo record{};
    for (const uint32_t value : {7u, 9u}) {
        MgInsertScore(record, "1.00", value);
        ASSERT_EQ(store.keep(record, value, sampleReplayBytes(value)), "");
    }
    std::filesystem::remove(store.rowPath(record, 0));
    EXPECT_EQ(store.rowPath(record, 0), "");
    const std::string damaged = store.rowPath(record, 1);
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << "PQRP";
    Replay replay;
    std::string error;
    EXPECT_FALSE(CReplayStore::load(damaged, replay, error));
    EXPECT_NE(error.find(damaged), std::string::npos) << error;
    EXPECT_FALSE(CReplayStore::load(scratch.path() / "none.pqr", replay, error));
    EXPECT_FALSE(CReplayStore::load(scratch.path(), replay, error));  // a folder

    std::ofstream(scratch.path() / "file") << "x";
    CReplayStore blocked((scratch.path() / "file/replays").string());
    EXPECT_NE(blocked.keep(record, 9, sampleReplayBytes(9)), "");
    EXPECT_EQ(blocked.rowPath(record, 0), "");
    EXPECT_NE(CReplayStore("relative/replays").keep(record, 9, "x"), "");
}

}  // namespace
