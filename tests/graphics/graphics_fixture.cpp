#include "graphics_fixture.h"

#include <cstdlib>
#include <filesystem>

void GraphicsTest::SetUp()
{
    klDrawResetProcess();
    pq::displayFaults() = {};
    pq::setImageLoader(nullptr);
    pq::systemPalette().reset();
    useDepth(32);
    klDisplayLost = 0;
    klHost = nullptr;
    klGameWindow = &window;

    std::string pattern = (std::filesystem::temp_directory_path() / "pq_graphics_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
}

void GraphicsTest::TearDown()
{
    klDrawResetProcess();
    pq::displayFaults() = {};
    pq::setImageLoader(nullptr);
    pq::setDisplayBits(0);
    klDisplayLost = 0;
    klGameWindow = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void GraphicsTest::useDepth(int bits) { ASSERT_TRUE(pq::setDisplayBits(bits)); }

void GraphicsTest::initDisplay() { ASSERT_EQ(klDrawInit(klAreaWidth, klAreaHeight, 8), 1) << lastBox(); }
