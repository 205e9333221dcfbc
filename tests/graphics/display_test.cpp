// The display: set-up failures and their messages, the first/later
// initialisation rules, presenting, losing the display, the depth option.
#include <cstring>

#include "graphics_fixture.h"

namespace {

using DisplayTest = GraphicsTest;

// Pairs a pointer to one fault flag in pq::DisplayFaults with the message klDrawInit is expected
// to show after "klDrawInit : " when that flag is set.
struct InitFailure {
    bool pq::DisplayFaults::*fault;
    const char* message;
};

TEST_F(DisplayTest, EveryFailedSetUpStepIsReportedByName)
{
    const InitFailure cases[] = {
        {&pq::DisplayFaults::open, "can't use DirectDraw"},
        {&pq::DisplayFaults::cooperate, "can't set cooperative level"},
        {&pq::DisplayFaults::primary, "can't create front surface"},
        {&pq::DisplayFaults::clipper, "create clipping failed"},
        {&pq::DisplayFaults::clipWindow, "get clip location failed"},
        {&pq::DisplayFaults::attachClipper, "set clipping failed"},
        {&pq::DisplayFaults::surface, "can't create back surface"},
    };
    for (const InitFailure& c : cases) {
        // Resetting the process makes every case a first initialisation. Only a first
        // initialisation reports a failed front surface in a box; a later one fails silently, as
        // the next test shows.
        klDrawResetProcess();
        window.boxes.clear();
        // Assigning {} clears every flag, so exactly one set-up step fails per case.
        pq::displayFaults() = {};
        // The member pointer selects the one flag to raise.
        pq::displayFaults().*c.fault = true;
        EXPECT_EQ(klDrawInit(400, 300, 8), 0) << c.message;
        ASSERT_EQ(window.boxes.size(), 1u) << c.message;
        EXPECT_EQ(window.boxes[0].text, std::string("klDrawInit : ") + c.message);
        EXPECT_EQ(window.boxes[0].caption, "Error");
        // A failed set-up leaves no back surface behind, whichever step failed.
        EXPECT_EQ(klDrawBackSurface(), nullptr) << c.message;
        EXPECT_EQ(klDrawRelease(), 1) << c.message;  // tolerates every missing piece
    }
}

TEST_F(DisplayTest, ALaterInitialisationFailsSilentlyWithoutFrontSurface)
{
    // This first initialisation succeeds, so the next klDrawInit counts as a later one.
    initDisplay();
    pq::displayFaults().primary = true;
    EXPECT_EQ(klDrawInit(400, 300, 8), 0);
    EXPECT_EQ(lastBox(), "");
    EXPECT_EQ(klDrawBackSurface(), nullptr);
    EXPECT_EQ(klDrawFlip(), 0);
    // Runs with no back surface, after the failed initialisation.
    klDrawClear();
    pq::displayFaults().primary = false;
    // With the fault cleared, the display is rebuilt before the next case.
    initDisplay();
    // On a later initialisation only the front-surface failure is quiet; a clipper failure still
    // shows its box.
    pq::displayFaults().clipper = true;  // the other failures still speak
    EXPECT_EQ(klDrawInit(400, 300, 8), 0);
    EXPECT_EQ(lastBox(), "klDrawInit : create clipping failed");
}

TEST_F(DisplayTest, FlipPresentsOnlyAnExistingDisplayThatIsNotLost)
{
    // With no display yet, flip reports 0.
    EXPECT_EQ(klDrawFlip(), 0);
    initDisplay();
    EXPECT_EQ(klDrawFlip(), 1);
    // Each successful flip presents one picture the size of the area.
    EXPECT_EQ(window.presents, 1);
    EXPECT_EQ(window.pictureWidth, 400);
    EXPECT_EQ(window.pictureHeight, 300);

    klDisplayLost = 1;
    // While the display is lost, flip still returns 1 but presents nothing, so the count stays at
    // 1.
    EXPECT_EQ(klDrawFlip(), 1);
    EXPECT_EQ(window.presents, 1);
    klDisplayLost = 0;

    klDrawRelease();
    // After release flip returns 0 again. A second release still returns 1, so releasing twice is
    // tolerated.
    EXPECT_EQ(klDrawFlip(), 0);
    EXPECT_EQ(klDrawRelease(), 1);
}

TEST_F(DisplayTest, AnyFailedPresentMarksTheDisplayLost)
{
    initDisplay();
    window.failPresents = true;
    // A failed present still makes flip return 1, but sets klDisplayLost.
    EXPECT_EQ(klDrawFlip(), 1);
    EXPECT_EQ(klDisplayLost, 1);
    klDisplayLost = 0;

    window.failPresents = false;
    // With no window pointer at all, flip takes the same lost path as a failed present.
    klGameWindow = nullptr;  // no window to present into
    EXPECT_EQ(klDrawFlip(), 1);
    EXPECT_EQ(klDisplayLost, 1);
}

TEST_F(DisplayTest, BackSurfaceTakesTheDisplaysDepth)
{
    // Option 15 yields a 16-bit surface whose red mask differs from option 16's. At 8 bits the red
    // mask is 0, and options 24 and 32 share a mask.
    const struct {
        int option;
        int bits;
        uint32_t redMask;
    } cases[] = {
        {8, 8, 0}, {15, 16, 0x7C00}, {16, 16, 0xF800}, {24, 24, 0xFF0000}, {32, 32, 0xFF0000}};
    for (const auto& c : cases) {
        useDepth(c.option);
        // No reset is done between cases, so every case after the first rebuilds the display
        // through the later-initialisation path at the newly chosen depth.
        initDisplay();
        EXPECT_EQ(klDisplayBits, c.bits) << c.option;
        EXPECT_EQ(klDrawBackSurface()->bitsPerPixel(), c.bits) << c.option;
        EXPECT_EQ(klDrawBackSurface()->format().redMask, c.redMask) << c.option;
        EXPECT_EQ(klDrawBackSurface()->width(), 400);
        EXPECT_EQ(klDrawBackSurface()->height(), 300);
    }
}

TEST_F(DisplayTest, ClearAndFlushBlankTheArea)
{
    initDisplay();
    // A table entry needs both a name and a surface before klDrawObject can copy it.
    klObjectTable[1].name = "x";
    klObjectTable[1].surface = pq::Surface::create(400, 300, pq::displayFormat());
    klObjectTable[1].surface->fill({0, 0, 400, 300}, 0x01020304);
    // Copies entry 1 over the whole back surface; the pixel at (399, 299) is checked to confirm
    // the copy reached the last pixel.
    klDrawObject(0, 0, 1, 0, 0, 400, 300);
    ASSERT_EQ(klDrawBackSurface()->pixel(399, 299), 0x01020304u);
    klDrawFlushToGDI();
    EXPECT_EQ(klDrawBackSurface()->pixel(399, 299), 0u);
    // Initialisation presents nothing and klDrawObject presents nothing, so both presents come
    // from the flush.
    EXPECT_EQ(window.presents, 2);
    EXPECT_EQ(window.pictureAt(200, 150), 0xFF000000u);
}

// One command line, the expected parser result, the arguments expected to remain, and the depth
// expected afterwards.
struct OptionCase {
    std::vector<const char*> args;
    bool ok;
    std::vector<std::string> left;
    int bits;  // display bits afterwards
};

TEST(DisplayBitsOption, IsAppliedAndRemovedFromTheArguments)
{
    // Cases: the separate form removes two arguments and the joined form removes one, and later
    // arguments shift down. Option 15 becomes 16 bits. A bad value, a missing value or trailing
    // junk fails and leaves both argv and the default 32 untouched. "--display-bitsy" is not the
    // option, so it stays and parsing still succeeds.
    const OptionCase cases[] = {
        {{"prog"}, true, {"prog"}, 32},
        {{"prog", "--display-bits", "8", "x"}, true, {"prog", "x"}, 8},
        {{"prog", "--display-bits=16"}, true, {"prog"}, 16},
        {{"prog", "a", "--display-bits", "24"}, true, {"prog", "a"}, 24},
        {{"prog", "--display-bits=15"}, true, {"prog"}, 16},
        {{"prog", "--display-bits", "12"}, false, {"prog", "--display-bits", "12"}, 32},
        {{"prog", "--display-bits"}, false, {"prog", "--display-bits"}, 32},
        {{"prog", "--display-bits=8x"}, false, {"prog", "--display-bits=8x"}, 32},
        {{"prog", "--display-bitsy"}, true, {"prog", "--display-bitsy"}, 32},
    };
    for (const OptionCase& c : cases) {
        // Passing 0 to setDisplayBits and removing the variable clear any earlier choice, so a
        // case with no option shows the default of 32.
        pq::setDisplayBits(0);
        unsetenv("PQ_DISPLAY_BITS");
        std::vector<char*> argv;
        // argv is built the way main receives it: char* entries followed by a null pointer.
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        argv.push_back(nullptr);
        int argc = static_cast<int>(c.args.size());
        std::string error;
        // The parser updates argc, so afterwards it counts only the arguments that remain.
        EXPECT_EQ(pq::parseDisplayBitsOption(argc, argv.data(), error), c.ok) << c.args.back();
        EXPECT_EQ(error.empty(), c.ok) << error;
        EXPECT_EQ(std::vector<std::string>(argv.begin(), argv.begin() + argc), c.left);
        // The null terminator must move down to sit just after the last argument that remains.
        EXPECT_EQ(argv[argc], nullptr);
        EXPECT_EQ(pq::displayBitsPerPixel(), c.bits) << c.args.back();
    }
    pq::setDisplayBits(0);
}

TEST(DisplayBitsOption, EnvironmentSelectsTheDepthUnlessOverridden)
{
    pq::setDisplayBits(0);
    setenv("PQ_DISPLAY_BITS", "15", 1);
    // The environment value 15 selects its format even with no explicit choice; here it is checked
    // through the green mask.
    EXPECT_EQ(pq::displayFormat().greenMask, 0x03E0u);
    setenv("PQ_DISPLAY_BITS", "bogus", 1);
    // An environment value that is not a number is ignored, leaving the default of 32.
    EXPECT_EQ(pq::displayBitsPerPixel(), 32);
    setenv("PQ_DISPLAY_BITS", "8", 1);
    // An explicit choice wins over the environment value of 8.
    EXPECT_TRUE(pq::setDisplayBits(24));
    EXPECT_EQ(pq::displayBitsPerPixel(), 24);
    // A rejected depth returns false and keeps the previous choice.
    EXPECT_FALSE(pq::setDisplayBits(7));
    EXPECT_EQ(pq::displayBitsPerPixel(), 24);
    unsetenv("PQ_DISPLAY_BITS");
    pq::setDisplayBits(0);
}

}  // namespace
