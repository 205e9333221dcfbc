// Loading and saving the record with its identity stamp, over the in-memory
// profile store.
#include <gtest/gtest.h>
#include <ctime>

#include "platform/clock.h"
#include "platform/headless/profile_store_memory.h"
#include "record_samples.h"

namespace {

// The key under which both the record and its stamp are stored.
constexpr char kCode[] = "PQ210";
// This area is the one whose default position expectDefaults checks: 757 and 339.
constexpr pq::WorkAreaSize kArea{1920, 1040};

class RecordStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stamp's tick comes from the installed clock, so a new stamp has this known tick;
        // TearDown puts the default clock back so that later tests do not see it.
        clock.set(0x00C0FFEE);
        pq::setClock(&clock);
    }
    void TearDown() override { pq::setClock(nullptr); }

    std::optional<std::string> stampValue()
    {
        // The stamp lives in a separate file, through the store's file calls, apart from the
        // profile that holds the record.
        return store.readFileString(kMgStampFile, kMgStampSection, kCode);
    }
    void setStampValue(const std::string& value)
    {
        store.writeFileString(kMgStampFile, kMgStampSection, kCode, value);
    }
    void setStoredText(const std::string& text)
    {
        store.writeProfileString(kMgProfileSection, kCode, text);
    }
    // Loads into a record filled with junk, so that defaults must be set.
    MgInfo load(bool expectDecoded)
    {
        MgInfo record;
        // The 0x5C fill shows any field that a failed load does not set.
        std::memset(&record, 0x5C, sizeof record);
        // The load answers true only when the stored text decoded; otherwise the record gets
        // defaults and keeps whatever stamp was read or made.
        EXPECT_EQ(MgLoadRecord(store, kCode, kArea, record), expectDecoded);
        return record;
    }
    void expectDefaults(const MgInfo& record)
    {
        EXPECT_EQ(record.windowX, 757);
        EXPECT_EQ(record.windowY, 339);
        EXPECT_EQ(record.totalClicks, 0u);
        EXPECT_EQ(record.totalPlayMs, 0u);
        EXPECT_EQ(MgNameToUtf8(record.playerName), "あなた");
        for (const MgScoreRow& row : record.scores) {
            EXPECT_EQ(row.scoreText[0], '\0');
            EXPECT_EQ(row.name[0], '\0');
        }
    }

    pq::VirtualClock clock;
    pq::MemoryProfileStore store;
};

TEST_F(RecordStore, FirstRunMakesAStampAndWritesItToTheFile)
{
    // stampTime comes from the real wall clock, not the virtual one, so it can only be bracketed.
    const uint32_t before = uint32_t(std::time(nullptr));
    const MgInfo record = load(false);
    const uint32_t after = uint32_t(std::time(nullptr));
    expectDefaults(record);
    EXPECT_EQ(record.stampTick, 0x00C0FFEEu);
    EXPECT_GE(record.stampTime, before);
    EXPECT_LE(record.stampTime, after);
    // The stamp file holds the record's first 8 bytes, tick then time, as 16 hex digits.
    EXPECT_EQ(stampValue(), MgHexEncode(bytesOf(record), 8));
    EXPECT_EQ(stampValue()->size(), 16u);
}

TEST_F(RecordStore, StampIsWrittenLittleEndianTickThenTime)
{
    const MgInfo record = sampleRecord();
    MgWriteStamp(store, kCode, record);
    // Tick 0x01020304 then time 0x0A0B0C0D, each little-endian.
    EXPECT_EQ(stampValue(), "040302010D0C0B0A");
}

TEST_F(RecordStore, StampValuesOfTheWrongFormAreReplaced)
{
    // A stamp value is read by the same rules as MgHexDecode of 8 bytes; anything that fails them
    // is replaced by a new stamp from the clock, which is then written back.
    const struct {
        const char* value;
        bool kept;
    } cases[] = {
        {"040302010D0C0B0A", true},
        {"040302010D0C0B0Ax", true},  // 17: the last character is ignored
        {"040302010d0c0b0a", false},
        {"040302010D0C0B0", false},     // 15
        {"040302010D0C0B0A00", false},  // 18
        {"_default", false},
        {"", false},
        {"not a stamp at all, but rather long: 0123456789ABCDEF0123456789ABCDEF", false},
    };
    for (const auto& c : cases) {
        // Each case writes its own value first, so a stamp rewritten by an earlier case does not
        // carry over.
        setStampValue(c.value);
        MgInfo record{};
        MgReadStamp(store, kCode, record);
        if (c.kept) {
            EXPECT_EQ(record.stampTick, 0x01020304u) << c.value;
            EXPECT_EQ(record.stampTime, 0x0A0B0C0Du) << c.value;
            // A value that is kept is not rewritten, so even the ignored seventeenth character
            // stays in the file.
            EXPECT_EQ(stampValue(), c.value);
        } else {
            EXPECT_EQ(record.stampTick, 0x00C0FFEEu) << c.value;
            EXPECT_EQ(stampValue(), MgHexEncode(bytesOf(record), 8)) << c.value;
        }
    }
}

TEST_F(RecordStore, SavedRecordLoadsBackAndRefreshesTheStampFile)
{
    const MgInfo saved = sampleRecord();
    ASSERT_TRUE(MgSaveRecord(store, kCode, saved));
    // The save writes the record's 732-character text to the profile.
    EXPECT_EQ(store.readProfileString(kMgProfileSection, kCode)->size(), 732u);
    const MgInfo loaded = load(true);
    EXPECT_EQ(std::memcmp(&loaded, &saved, sizeof saved), 0);
    // Loading a record writes its stamp back to the file.
    EXPECT_EQ(stampValue(), "040302010D0C0B0A");
}

TEST_F(RecordStore, RecordLostFileKeptGivesDefaultsWithTheOldStamp)
{
    MgSaveRecord(store, kCode, sampleRecord());
    load(true);
    // Only the profile is cleared; the stamp file stays.
    store.clearProfile();
    const MgInfo record = load(false);
    expectDefaults(record);
    // The record's defaults are built around the stamp read from the file.
    EXPECT_EQ(record.stampTick, 0x01020304u);
    EXPECT_EQ(record.stampTime, 0x0A0B0C0Du);
}

TEST_F(RecordStore, FileLostRecordKeptRestoresTheFile)
{
    MgSaveRecord(store, kCode, sampleRecord());
    // Only the stamp file is removed; the record stays and brings it back.
    store.removeFile(kMgStampFile);
    const MgInfo record = load(true);
    EXPECT_EQ(record.totalPlayMs, 123456u);
    EXPECT_EQ(stampValue(), "040302010D0C0B0A");
}

TEST_F(RecordStore, BothLostStartsAfreshWithANewStamp)
{
    MgSaveRecord(store, kCode, sampleRecord());
    load(true);
    store.clearProfile();
    store.removeFile(kMgStampFile);
    const MgInfo record = load(false);
    expectDefaults(record);
    EXPECT_EQ(record.stampTick, 0x00C0FFEEu);
    // With neither record nor file, the clock's tick is used and a new stamp is written.
    EXPECT_EQ(stampValue(), MgHexEncode(bytesOf(record), 8));
}

TEST_F(RecordStore, InvalidStoredTextsFallBackToDefaults)
{
    // With a valid stamp file in place, each bad record must give defaults yet keep this stamp.
    setStampValue("040302010D0C0B0A");
    const std::string valid = encodeRecord(sampleRecord());
    std::string badCheck = valid;
    // Changing one digit makes a check fail.
    badCheck[10] = badCheck[10] == '0' ? '1' : '0';
    std::string lower = valid;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    uint8_t shortBytes[363] = {};
    const std::string cases[] = {
        "",
        valid.substr(0, 730),
        valid + "00",
        MgEncode(shortBytes, 363),          // valid text of a 363-byte record
        std::string("X").append(valid, 1),  // not "X" + temporary: -Wrestrict at -O3
        badCheck,
        lower,
        "garbage",
        std::string(10'000'000, 'F'),
    };
    for (const std::string& text : cases) {
        setStoredText(text);
        const MgInfo record = load(false);
        expectDefaults(record);
        EXPECT_EQ(record.stampTick, 0x01020304u) << text.substr(0, 40);
    }
}

TEST(MgDefaults, PositionCentresTheFrameTruncatingTowardsZero)
{
    const struct {
        pq::WorkAreaSize area;
        int x, y;
    } cases[] = {{{1920, 1040}, 757, 339},
                 {{1024, 768}, 309, 203},
                 {{401, 356}, -2, -2},
                 {{0, 0}, -203, -180}};
    for (const auto& c : cases) {
        MgInfo record{};
        // A nonzero tick shows that applying defaults leaves the stamp alone.
        record.stampTick = 9;
        MgApplyDefaults(record, c.area);
        EXPECT_EQ(record.windowX, c.x);
        EXPECT_EQ(record.windowY, c.y);
        EXPECT_EQ(record.stampTick, 9u);
    }
}

TEST(MgSave, AFailedWriteIsReported)
{
    pq::MemoryProfileStore store;
    store.setWritesFail(true);
    EXPECT_FALSE(MgSaveRecord(store, kCode, sampleRecord()));
    // A failed write reports false and leaves no record text behind.
    EXPECT_EQ(store.readProfileString(kMgProfileSection, kCode), std::nullopt);
}

}  // namespace
