/*
 * Resets every process-wide graphics global both before and after each test, so no display, table
 * entry, image loader, chosen depth, lost flag or window pointer carries from one test to the
 * next. Each test also gets a fresh scratch folder.
 */
#include "graphics_fixture.h"

void GraphicsTest::SetUp()
{
    klDrawResetProcess();
    pq::displayFaults() = {};
    pq::setImageLoader(nullptr);
    pq::systemPalette().reset();
    useDepth(32);
    klDisplayLost = 0;
    klGameWindow = &window;
    scratch_.emplace();
    ASSERT_FALSE(scratch_->path().empty());
    dir_ = scratch_->path().string();
}

void GraphicsTest::TearDown()
{
    klDrawResetProcess();
    pq::displayFaults() = {};
    pq::setImageLoader(nullptr);
    pq::setDisplayBits(0);
    klDisplayLost = 0;
    klGameWindow = nullptr;
    scratch_.reset();
}

void GraphicsTest::useDepth(int bits) { ASSERT_TRUE(pq::setDisplayBits(bits)); }

void GraphicsTest::initDisplay()
{
    // klAreaWidth and klAreaHeight are passed as the size; other tests expect these to be 400 by
    // 300. Any error box text is printed when the assertion fails.
    ASSERT_EQ(klDrawInit(klAreaWidth, klAreaHeight, 8), 1) << lastBox();
}
