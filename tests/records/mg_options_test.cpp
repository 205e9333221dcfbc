// The options kept beside the record: what a save writes comes back, every
// stored value that is not one of ours gives its default alone, and the
// record's own value is never touched.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/profile_store_memory.h"
#include "record_samples.h"

namespace {

TEST(MgOptions, ASavedValueLoadsBack)
{
    const MgOptions cases[] = {
        {},
        {false, 0, 1, false, true},
        {true, 70, 2, true, false},
        {false, 100, 3, true, false},
    };
    // Each case gets a fresh store, so nothing from an earlier save can make a load pass.
    for (const MgOptions& options : cases) {
        pq::MemoryProfileStore store;
        ASSERT_TRUE(MgSaveOptions(store, options));
        EXPECT_EQ(MgLoadOptions(store), options) << "volume " << options.volume;
    }
}

TEST(MgOptions, AnEmptyProfileGivesTheDefaults)
{
    pq::MemoryProfileStore store;
    const MgOptions options = MgLoadOptions(store);
    EXPECT_TRUE(options.sound);
    EXPECT_EQ(options.volume, 100);
    EXPECT_EQ(options.scale, 1);
    EXPECT_FALSE(options.fullScreen);
    EXPECT_TRUE(options.opening);
}

// From the table: booleans take only the exact lower-case "true" or "false"; volume takes plain
// decimal digits with no sign and no leading zero, from 0 to 100, rounded to the nearest ten with
// 75 going up to 80; scale takes only the integers 1 to 3. Anything else gives that field's
// default.
TEST(MgOptions, EachBadValueTakesItsDefaultAndLeavesTheOthers)
{
    // Stored values, then the one value that must come back.
    const struct {
        const char* name;
        const char* text;
        int expected;  // bools as 0 and 1
    } cases[] = {
        {"sound", "false", 0},     {"sound", "FALSE", 1},    {"sound", "0", 1},
        {"sound", "", 1},          {"volume", "40", 40},     {"volume", "0", 0},
        {"volume", "74", 70},      {"volume", "75", 80},     {"volume", "101", 100},
        {"volume", "-10", 100},    {"volume", "+10", 100},   {"volume", "1e2", 100},
        {"volume", "0010", 100},   {"volume", "", 100},      {"scale", "3", 3},
        {"scale", "0", 1},         {"scale", "4", 1},        {"scale", "2.0", 1},
        {"fullScreen", "true", 1}, {"fullScreen", "yes", 0}, {"opening", "false", 0},
        {"opening", "no", 1},
    };
    for (const auto& c : cases) {
        pq::MemoryProfileStore store;
        // Every other value is stored away from its default, to see it kept.
        const MgOptions others{false, 30, 2, true, false};
        ASSERT_TRUE(MgSaveOptions(store, others));
        // Only the one key is overwritten after the full save.
        store.writeProfileString(kMgOptionsSection, c.name, c.text);
        const MgOptions loaded = MgLoadOptions(store);
        MgOptions expected = others;
        const std::string name = c.name;
        if (name == "sound") expected.sound = c.expected;
        if (name == "volume") expected.volume = c.expected;
        if (name == "scale") expected.scale = c.expected;
        if (name == "fullScreen") expected.fullScreen = c.expected;
        if (name == "opening") expected.opening = c.expected;
        // Bools are compared as 0 and 1 through the int in the table.
        EXPECT_EQ(loaded, expected) << c.name << "=" << c.text;
    }
}

TEST(MgOptions, SavingLeavesTheRecordAsItIs)
{
    pq::MemoryProfileStore store;
    const std::string record = encodeRecord(sampleRecord());
    store.writeProfileString(kMgProfileSection, "PQ210", record);
    ASSERT_TRUE(MgSaveOptions(store, {false, 50, 3, true, false}));
    // The record text comes back byte for byte after the options are saved.
    EXPECT_EQ(store.readProfileString(kMgProfileSection, "PQ210"), record);
}

TEST(MgOptions, AFailedSaveSaysSo)
{
    pq::MemoryProfileStore store;
    // The in-memory store can be made to fail its writes, and MgSaveOptions answers false.
    store.setWritesFail(true);
    EXPECT_FALSE(MgSaveOptions(store, {}));
}

TEST(MgOptions, TheOutputLevelFollowsSoundAndVolume)
{
    // With sound on the level is volume / 100, exactly 1 at 100 and 0 at 0; with sound off it is 0
    // whatever the volume.
    EXPECT_EQ(MgOutputLevel({true, 100}), 1.0f);
    EXPECT_FLOAT_EQ(MgOutputLevel({true, 70}), 0.7f);
    EXPECT_EQ(MgOutputLevel({true, 0}), 0.0f);
    EXPECT_EQ(MgOutputLevel({false, 100}), 0.0f);
    // One step moves the volume by ten and stops at 0 and 100.
    EXPECT_EQ(MgVolumeStepped(70, 1), 80);
    EXPECT_EQ(MgVolumeStepped(100, 1), 100);
    EXPECT_EQ(MgVolumeStepped(0, -1), 0);
}

}  // namespace
