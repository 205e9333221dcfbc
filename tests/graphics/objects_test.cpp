// The picture table: index hand-out, name limits, the fallback loader with
// its magenta key, and reloading by name after the display was rebuilt.
#include <filesystem>
#include <map>

#include "graphics_fixture.h"

namespace {

// Decodes only the names it was given; counts its calls.
class FakeLoader final : public pq::ImageLoader {
public:
    // Maps each name to the image returned for it; any other name loads as null.
    std::map<std::string, pq::Image> images;
    int loads = 0;

    // Counts every call, including those that miss. Each hit returns a fresh copy, so a reload
    // never shares an image with an earlier load. The two int arguments are ignored.
    std::unique_ptr<pq::Image> load(const std::string& name, int, int) override
    {
        ++loads;
        auto it = images.find(name);
        return it == images.end() ? nullptr : std::make_unique<pq::Image>(it->second);
    }
};

// 2 x 1: a magenta pixel, then a red one (0x00RRGGBB).
pq::Image magentaAndRed() { return pq::Image{2, 1, {0xFF00FF, 0xFF0000}}; }

class ObjectsTest : public GraphicsTest {
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // Must come after the base SetUp, which sets the loader back to null.
        pq::setImageLoader(&loader);
    }
    FakeLoader loader;
};

TEST_F(ObjectsTest, HandsOutIndices1To255ThenOverflows)
{
    initDisplay();
    const std::string file = writeBmp("a.bmp", gfx::plainBmp(4, 1, 5));
    // Loading the same file again gives a new index each time; names are not looked up for reuse.
    for (int expected = 1; expected <= 255; ++expected)
        ASSERT_EQ(klLoadObject(file.c_str()), expected);
    EXPECT_EQ(lastBox(), "");
    EXPECT_EQ(klLoadObject(file.c_str()), 0);
    EXPECT_EQ(lastBox(), "klLoadObject : object table over flow");
    EXPECT_EQ(window.boxes.back().caption, "Error");
    // Index 0 is never handed out, so it stays empty even after the overflow.
    EXPECT_TRUE(klObjectTable[0].name.empty());
}

TEST_F(ObjectsTest, NamesUpTo259CharactersAreAccepted)
{
    initDisplay();
    std::string name = path("");
    // path("") yields the folder plus "/". The filler is sized so that the folder, the n's and
    // ".bmp" total exactly 259 characters.
    name += std::string(259 - name.size() - 4, 'n') + ".bmp";
    ASSERT_EQ(name.size(), 259u);
    // writeBmp takes a name relative to the folder, so the folder and its slash are cut off.
    writeBmp(name.substr(dir_.size() + 1), gfx::plainBmp(4, 1, 5));
    EXPECT_EQ(klLoadObject(name.c_str()), 1);

    const std::string tooLong = name + "x";
    EXPECT_EQ(klLoadObject(tooLong.c_str()), 0);
    EXPECT_EQ(lastBox(), "klLoadObject : too long object name");
    EXPECT_EQ(klDrawSwapObject(tooLong.c_str(), 1), 0);
    EXPECT_EQ(lastBox(), "klDrawSwapObject : too long object name");
    // The rejected swap into entry 1 left its name unchanged.
    EXPECT_EQ(klObjectTable[1].name, name);
}

TEST_F(ObjectsTest, OwnReaderPicturesAreKeyedOnPixelValue0)
{
    initDisplay();
    // The own reader handles this BMP, so the fake loader is never called and the key is pixel
    // value 0 with both key bounds at 0.
    const int index = klLoadObject(writeBmp("a.bmp", gfx::plainBmp(4, 1, 0)).c_str());
    ASSERT_EQ(index, 1);
    const klObject& entry = klObjectTable[index];
    EXPECT_EQ(entry.keyColour, 0u);
    EXPECT_TRUE(entry.surface->hasColorKey());
    EXPECT_EQ(entry.surface->colorKeyLow(), 0u);
    EXPECT_EQ(entry.surface->colorKeyHigh(), 0u);
    EXPECT_EQ(loader.loads, 0);
}

struct FallbackCase {
    int bits;
    // The surface value that magenta converts to at each depth. At 8 bits it is the index the
    // surface holds for magenta.
    uint32_t key;  // the surface's key value for magenta
};

TEST_F(ObjectsTest, OtherPicturesGoThroughThePlatformLoaderKeyedOnMagenta)
{
    const FallbackCase cases[] = {
        {32, 0xFF00FF}, {24, 0xFF00FF}, {16, 0xF81F}, {15, 0x7C1F}, {8, 253}};
    loader.images["button.png"] = magentaAndRed();
    for (const FallbackCase& c : cases) {
        // Resetting the process makes the next load take index 1 again, and makes the next init a
        // first one at the new depth.
        klDrawResetProcess();
        useDepth(c.bits);
        initDisplay();
        ASSERT_EQ(klLoadObject("button.png"), 1) << c.bits;
        const klObject& entry = klObjectTable[1];
        EXPECT_EQ(entry.keyColour, klMagenta) << c.bits;
        EXPECT_EQ(entry.surface->colorKeyLow(), c.key) << c.bits;
        EXPECT_EQ(entry.surface->pixel(0, 0), c.key) << c.bits;

        klDrawObject(0, 0, 1, 0, 0, 2, 1);  // the magenta pixel stays transparent
        // The back surface starts at 0, so a 0 at (0, 0) shows the keyed pixel was skipped, while
        // the red pixel beside it was drawn.
        EXPECT_EQ(klDrawBackSurface()->pixel(0, 0), 0u) << c.bits;
        EXPECT_NE(klDrawBackSurface()->pixel(1, 0), 0u) << c.bits;
    }
}

TEST_F(ObjectsTest, UnreadablePictureKeepsItsNameWithoutASurface)
{
    initDisplay();
    const std::string missing = path("missing.bmp");
    // The failure still uses up index 1, with the name kept and no surface, so the next load gets
    // index 2. A Close message is also posted to the window.
    EXPECT_EQ(klLoadObject(missing.c_str()), 0);
    EXPECT_EQ(lastBox(), "klLoadObject : can't read bitmap file");
    ASSERT_FALSE(window.posted.empty());
    EXPECT_EQ(window.posted.back().id, pq::msg::Close);
    EXPECT_EQ(klObjectTable[1].name, missing);
    EXPECT_EQ(klObjectTable[1].surface, nullptr);
    EXPECT_EQ(klLoadObject(writeBmp("a.bmp", gfx::plainBmp(4, 1, 5)).c_str()), 2);

    pq::setImageLoader(nullptr);  // no platform loader at all
    // With no platform loader, a name the own reader can't use fails to swap in, yet it still
    // replaces the entry's name.
    EXPECT_EQ(klDrawSwapObject("button.png", 2), 0);
    EXPECT_EQ(lastBox(), "klDrawSwapObject : can't read bitmap file");
    EXPECT_EQ(klObjectTable[2].name, "button.png");
}

TEST_F(ObjectsTest, SwapKeepsTheKeyColourWhenTheFallbackLoads)
{
    initDisplay();
    const std::string bmp = writeBmp("a.bmp", gfx::plainBmp(4, 1, 5));
    ASSERT_EQ(klLoadObject(bmp.c_str()), 1);
    loader.images["button.png"] = magentaAndRed();
    ASSERT_EQ(klLoadObject("button.png"), 2);

    // Entry 1's key colour 0 stays with it through the platform loader (at
    // 32 bits the surface key is magenta whatever the colour).
    loader.images[bmp] = pq::Image{2, 1, {0x000000, 0xFF00FF}};
    // With the file removed, the own reader can't open it, so the swap falls back to the fake
    // loader, which holds an image under the same full path.
    std::filesystem::remove(bmp);
    EXPECT_EQ(klDrawSwapObject(bmp.c_str(), 1), 1);
    EXPECT_EQ(klObjectTable[1].keyColour, 0u);
    EXPECT_EQ(klObjectTable[1].surface->colorKeyLow(), 0xFF00FFu);  // 32 bits: always magenta
    // klObjectCount is one past the last valid index, so the swap is refused with 0.
    EXPECT_EQ(klDrawSwapObject(bmp.c_str(), klObjectCount), 0);     // outside the table
}

TEST_F(ObjectsTest, ReloadRebuildsSurfacesByNameAfterReinitialisation)
{
    initDisplay();
    ASSERT_EQ(klLoadObject(writeBmp("a.bmp", gfx::plainBmp(4, 2, 9)).c_str()), 1);
    loader.images["button.png"] = magentaAndRed();
    ASSERT_EQ(klLoadObject("button.png"), 2);

    klDrawRelease();
    // Release drops every surface but, as the next checks show, keeps the names.
    EXPECT_EQ(klObjectTable[1].surface, nullptr);
    useDepth(16);
    initDisplay();  // a second init keeps names and key colours
    EXPECT_EQ(klObjectTable[2].keyColour, klMagenta);

    klDisplayLost = 1;
    // Every index returns 1, including empty entries, but nothing is rebuilt while the display is
    // lost.
    for (int i = 0; i < klObjectCount; ++i) EXPECT_EQ(klDrawReloadObject(i), 1);
    EXPECT_EQ(klObjectTable[1].surface, nullptr);  // nothing while the display is lost
    klDisplayLost = 0;
    for (int i = 0; i < klObjectCount; ++i) EXPECT_EQ(klDrawReloadObject(i), 1);
    // A negative index also returns 1.
    EXPECT_EQ(klDrawReloadObject(-1), 1);

    ASSERT_NE(klObjectTable[1].surface, nullptr);
    EXPECT_EQ(klObjectTable[1].surface->bitsPerPixel(), 16);
    EXPECT_EQ(klObjectTable[1].surface->pixel(3, 1), 0x1082u);  // grey 9: 2, 4, 2
    ASSERT_NE(klObjectTable[2].surface, nullptr);
    EXPECT_EQ(klObjectTable[2].keyColour, klMagenta);
    EXPECT_EQ(klObjectTable[2].surface->colorKeyLow(), 0xF81Fu);
    // Entry 3 has no name, so a reload leaves it without a surface and shows no box.
    EXPECT_EQ(klObjectTable[3].surface, nullptr);
    EXPECT_EQ(lastBox(), "");
}

TEST_F(ObjectsTest, OnlyTheFirstInitialisationEmptiesTheTable)
{
    klObjectTable[7].name = "left over";
    klObjectTable[7].keyColour = 5;
    // The first initialisation empties the table, clearing both the name and the key colour.
    initDisplay();
    EXPECT_TRUE(klObjectTable[7].name.empty());
    EXPECT_EQ(klObjectTable[7].keyColour, 0u);
    klObjectTable[7].name = "kept";
    initDisplay();
    EXPECT_EQ(klObjectTable[7].name, "kept");
}

TEST(ColourMatch, ReadsThePixelValueAndPutsThePixelBack)
{
    auto surface = pq::Surface::create(3, 1, pq::PixelFormat::rgb565());
    // Pixel (0, 0) is where klDrawColorMatch writes its colour, reads the resulting value back,
    // and then restores the old pixel.
    surface->setPixel(0, 0, 0x1234);
    surface->setPixel(1, 0, 0xBEEF);
    EXPECT_EQ(klDrawColorMatch(surface.get(), 0x0000FF), 0xF800u);  // red, low byte
    EXPECT_EQ(surface->pixel(0, 0), 0x1234u);
    // klColorInvalid writes nothing; the current pixel value at (0, 0) is returned as it is.
    EXPECT_EQ(klDrawColorMatch(surface.get(), klColorInvalid), 0x1234u);
    surface->setLost(true);
    // A lost surface, like a null one, gives all bits set.
    EXPECT_EQ(klDrawColorMatch(surface.get(), 0x0000FF), 0xFFFFFFFFu);
    EXPECT_EQ(klDrawColorMatch(nullptr, 0), 0xFFFFFFFFu);
    EXPECT_EQ(klDrawSetColorKey(nullptr, 0), klResultFail);
    EXPECT_EQ(klDrawCopyBitmap(surface.get(), nullptr, 0, 0, 0, 0), klResultFail);
}

TEST(CopyBitmap, StretchesTheBitmapRectangleOverTheWholeSurface)
{
    auto surface = pq::Surface::create(4, 2, pq::PixelFormat::rgb32());
    const pq::Image bitmap{2, 1, {0x112233, 0x445566}};
    // Zero for both size arguments means the whole bitmap, stretched to fit: the 2 x 1 bitmap
    // covers 4 x 2, so the left half takes pixel 0 and the right half takes pixel 1.
    EXPECT_EQ(klDrawCopyBitmap(surface.get(), &bitmap, 0, 0, 0, 0), klResultOk);
    EXPECT_EQ(surface->pixel(0, 1), 0x112233u);
    EXPECT_EQ(surface->pixel(3, 0), 0x445566u);
    // A 1 x 1 rectangle starting at column 1 fills the whole surface with that pixel.
    EXPECT_EQ(klDrawCopyBitmap(surface.get(), &bitmap, 1, 0, 1, 1), klResultOk);
    EXPECT_EQ(surface->pixel(0, 0), 0x445566u);
    EXPECT_EQ(klDrawCopyBitmap(surface.get(), &bitmap, 5, 0, 1, 1), klResultOk);  // outside: black
    EXPECT_EQ(surface->pixel(0, 0), 0u);
}

}  // namespace
