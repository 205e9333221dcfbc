// The palette on 8-bit displays: built from the atlas's colour table around
// the static colours, found from the parent folder, remembered on other depths.
#include <unistd.h>
#include <filesystem>

#include "graphics_fixture.h"

namespace {

// Colour table entry i = (i, 255 - i, i / 2) as red, green, blue.
gfx::Bmp rampBmp()
{
    // The pixels are all value 100 and every colour entry is then replaced. The initializer's
    // field order (blue, green, red, reserved) is the reverse of the comment above.
    gfx::Bmp bmp = gfx::plainBmp(4, 1, 100);
    for (int i = 0; i < 256; ++i)
        bmp.colours[i] = {uint8_t(i / 2), uint8_t(255 - i), uint8_t(i), 0};
    return bmp;
}

class PaletteTest : public GraphicsTest {
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // Every palette test starts with an 8-bit display already initialised.
        useDepth(8);
        initDisplay();
    }
};

TEST_F(PaletteTest, BuildTakesEntries10To245FromTheTableAndKeepsTheStaticOnes)
{
    const gfx::Bmp bmp = rampBmp();
    klDrawBuildPalette(bmp.colours.data());
    ASSERT_NE(klPalette, nullptr);
    EXPECT_EQ(klPalette->version, 0x300);
    // Sample entries inside 10 to 245 come from the table and carry the no-collapse flag.
    for (int i : {10, 11, 128, 245}) {
        const pq::PaletteEntry e = klPalette->entries[i];
        EXPECT_EQ(e.red, i) << i;
        EXPECT_EQ(e.green, 255 - i) << i;
        EXPECT_EQ(e.blue, i / 2) << i;
        EXPECT_EQ(e.flags, pq::kPaletteNoCollapse) << i;
    }
    // Sample entries outside that range are copied from the system palette unchanged, flags
    // included.
    for (int i : {0, 7, 9, 246, 253, 255}) {
        const pq::PaletteEntry want = pq::systemPalette().entry(i);
        const pq::PaletteEntry got = klPalette->entries[i];
        EXPECT_EQ(got.red, want.red) << i;
        EXPECT_EQ(got.green, want.green) << i;
        EXPECT_EQ(got.blue, want.blue) << i;
        EXPECT_EQ(got.flags, want.flags) << i;
    }
}

TEST_F(PaletteTest, LoadRealisesTheBmpColoursSoPresentShowsThem)
{
    const std::string file = writeBmp("all.bmp", rampBmp());
    // Loading both builds the palette and realises it into the system palette, as the checks below
    // show.
    ASSERT_EQ(klDrawLoadPalette(file.c_str()), 1);
    EXPECT_EQ(klDrawPaletteName(), file);
    EXPECT_EQ(pq::systemPalette().rgb(100), 0xFF649B32u);  // 100, 155, 50
    EXPECT_EQ(pq::systemPalette().rgb(255), 0xFFFFFFFFu);  // static white kept
    EXPECT_GE(window.presents, 1);                         // blanked while changing

    ASSERT_EQ(klLoadObject(file.c_str()), 1);
    // The 4 x 1 picture is all pixel value 100, so after the flip its last column shows ramp entry
    // 100.
    klDrawObject(0, 0, 1, 0, 0, 4, 1);
    ASSERT_EQ(klDrawFlip(), 1);
    EXPECT_EQ(window.pictureAt(3, 0), 0xFF649B32u);
    // Column 4 lies beyond the picture. The back surface there is still 0, which shows as system
    // entry 0.
    EXPECT_EQ(window.pictureAt(4, 0), pq::systemPalette().rgb(0));
}

TEST_F(PaletteTest, ResetTakesEveryFreeEntryWithBlack)
{
    pq::LogicalPalette bright;
    // Every entry is set to a bright grey first, so any entry that the reset leaves alone stays
    // visibly different from black.
    for (pq::PaletteEntry& e : bright.entries) e = {200, 200, 200, 0};
    pq::systemPalette().realize(bright);
    klDrawResetSystemPalette();
    EXPECT_EQ(pq::systemPalette().rgb(10), 0xFF000000u);
    EXPECT_EQ(pq::systemPalette().rgb(245), 0xFF000000u);
    // The static entries 9 and 246 keep their own colours rather than black.
    EXPECT_EQ(pq::systemPalette().rgb(9), 0xFFA6CAF0u);
    EXPECT_EQ(pq::systemPalette().rgb(246), 0xFFFFFBF0u);
}

TEST_F(PaletteTest, ANameThatCantBeOpenedIsTriedFromTheParentFolder)
{
    writeBmp("pal.bmp", rampBmp());
    std::filesystem::create_directory(path("sub"));
    const std::filesystem::path before = std::filesystem::current_path();
    // Inside the empty subfolder "pal.bmp" can't be opened, so the load has to find it in the
    // parent folder.
    std::filesystem::current_path(path("sub"));
    const int found = klDrawLoadPalette("pal.bmp");
    const int missing = klDrawLoadPalette("nowhere.bmp");
    // The working directory is restored before any check runs.
    std::filesystem::current_path(before);

    EXPECT_EQ(found, 1);
    EXPECT_EQ(pq::systemPalette().rgb(100), 0xFF649B32u);
    EXPECT_EQ(missing, 0);
    // A file found in neither folder still becomes the remembered name, even though the load
    // returns 0.
    EXPECT_EQ(klDrawPaletteName(), "nowhere.bmp");
}

TEST_F(PaletteTest, FilesThatAreNotUsable8BitBmpsGiveZero)
{
    gfx::Bmp deep = rampBmp();
    deep.bitCount = 24;
    EXPECT_EQ(klDrawLoadPalette(writeBmp("deep.bmp", deep).c_str()), 0);
    gfx::Bmp cut = rampBmp();
    // The file is cut to 600 bytes, too short to hold a complete 256-entry colour table.
    cut.cutTo = 600;
    EXPECT_EQ(klDrawLoadPalette(writeBmp("cut.bmp", cut).c_str()), 0);
    std::filesystem::create_directory(path("dir.bmp"));
    EXPECT_EQ(klDrawLoadPalette(path("dir.bmp").c_str()), 0);
    // None of the three failed loads built a palette.
    EXPECT_EQ(klPalette, nullptr);
}

// A long temporary folder gives long atlas paths: they are kept whole and
// loaded like any other, at every depth.
TEST_F(PaletteTest, LongNamesAreKeptWholeAndLoaded)
{
    // A 200-character folder name pushes the full path past 200 characters.
    const std::string folder = path(std::string(200, 'd'));
    std::filesystem::create_directory(folder);
    const std::string file = gfx::writeBmp(folder + "/all.bmp", rampBmp());
    ASSERT_GT(file.size(), 200u);
    EXPECT_EQ(klDrawLoadPalette(file.c_str()), 1);
    EXPECT_EQ(klDrawPaletteName(), file);
    ASSERT_NE(klPalette, nullptr);
    EXPECT_EQ(klPalette->entries[10].red, rampBmp().colours[10].red);

    klDrawRelease();
    useDepth(32);
    initDisplay();
    const std::string missing = folder + "/" + std::string(300, 'm') + ".bmp";
    // At 32 bits the name is never opened, so even a missing 300-character name returns 1 and is
    // stored whole.
    EXPECT_EQ(klDrawLoadPalette(missing.c_str()), 1);  // not 8-bit: only remembered
    EXPECT_EQ(klDrawPaletteName(), missing);
    // A null name returns 0.
    EXPECT_EQ(klDrawLoadPalette(nullptr), 0);
}

TEST_F(PaletteTest, OtherDepthsOnlyRememberTheNameAndTheReloadBuildsIt)
{
    klDrawRelease();
    useDepth(32);
    initDisplay();
    const std::string file = writeBmp("all.bmp", rampBmp());
    // The file is removed to show that the load at this depth never opens it.
    std::filesystem::remove(file);  // never opened at this depth
    EXPECT_EQ(klDrawLoadPalette(file.c_str()), 1);
    EXPECT_EQ(klDrawPaletteName(), file);
    EXPECT_EQ(klPalette, nullptr);

    // The desktop turns 8-bit: the rebuild after the display change makes the palette.
    writeBmp("all.bmp", rampBmp());
    useDepth(8);
    // No release is done first, so this is a later initialisation, which keeps the remembered
    // name. The palette is only built by klDrawReloadPalette.
    initDisplay();
    EXPECT_EQ(klDrawPaletteName(), file);
    klDrawReloadPalette();
    ASSERT_NE(klPalette, nullptr);
    EXPECT_EQ(pq::systemPalette().rgb(100), 0xFF649B32u);
}

}  // namespace
