#include <gtest/gtest.h>

#include <string>

#include "platform/image_loader.h"
#include "runtime/module_fixture.h"

namespace {

// Serves every name as a 4 x 4 picture: magenta in the top-left pixel (the
// platform loader's transparent colour), red elsewhere. Counts the loads.
class FakeImageLoader final : public pq::ImageLoader {
public:
    int loads = 0;
    std::unique_ptr<pq::Image> load(const std::string&, int, int) override
    {
        ++loads;
        auto image = std::make_unique<pq::Image>();
        image->width = image->height = 4;
        image->pixels.assign(16, 0xFF0000);
        image->pixels[0] = 0xFF00FF;
        return image;
    }
};

class DisplayLostTest : public ModuleTest {
protected:
    void SetUp() override
    {
        pq::setImageLoader(&loader);
        ModuleTest::SetUp();
    }
    void TearDown() override
    {
        ModuleTest::TearDown();
        for (int i = 1; i < klObjectCount; ++i) klObjectTable[i] = klObject{};
        pq::setImageLoader(nullptr);
    }

    // Ticks at `at` ms after the loss, with a step due, and says whether that
    // tick presented.
    bool tickPresentsAt(uint32_t lostAt, uint32_t at)
    {
        clock.setTime(lostAt + at);
        module.stopped();
        const int before = presents();
        module.tick(1);
        return presents() > before;
    }

    FakeImageLoader loader;
};

TEST_F(DisplayLostTest, DisplayChangeStopsPresentingUntilStrictlyAfter1500Ms)
{
    module.tick(1);
    const uint32_t lostAt = clock.timeMs();
    send(pq::msg::DisplayChange);
    EXPECT_EQ(klDisplayLost, 1);

    EXPECT_FALSE(tickPresentsAt(lostAt, 16));
    clock.setTime(lostAt + 1000);
    send(pq::msg::DisplayChange);  // a second change does not move the rebuild
    EXPECT_FALSE(tickPresentsAt(lostAt, 1500));
    EXPECT_EQ(klDisplayLost, 1);
    EXPECT_TRUE(tickPresentsAt(lostAt, 1501));
    EXPECT_EQ(klDisplayLost, 0);
    EXPECT_GT(steps(), 3);  // logic went on while nothing was shown
}

TEST_F(DisplayLostTest, FailedPresentMarksTheDisplayLost)
{
    host.gameWindow.failPresents = true;
    module.tick(1);
    EXPECT_EQ(klDisplayLost, 1);
    const uint32_t lostAt = clock.timeMs();
    host.gameWindow.failPresents = false;
    EXPECT_FALSE(tickPresentsAt(lostAt, 800));
    EXPECT_TRUE(tickPresentsAt(lostAt, 1600));
}

TEST_F(DisplayLostTest, RebuildReloadsObjectsAndKeepsTheirKeyColours)
{
    const int index = klLoadObject("pointer.png");
    ASSERT_GT(index, 0);
    ASSERT_EQ(klObjectTable[index].keyColour, klMagenta);
    const int loadsBefore = loader.loads;

    setenv("PQ_TRACE", "1", 1);
    ::testing::internal::CaptureStderr();
    module.tick(1);
    const uint32_t lostAt = clock.timeMs();
    send(pq::msg::DisplayChange);
    tickPresentsAt(lostAt, 1501);
    const std::string trace = ::testing::internal::GetCapturedStderr();
    unsetenv("PQ_TRACE");

    const std::string rebuilt = "dc " + std::to_string(klDisplayBits) + "bit\n";
    EXPECT_NE(trace.find(rebuilt), std::string::npos) << trace;
    EXPECT_EQ(loader.loads, loadsBefore + 1);
    ASSERT_NE(klObjectTable[index].surface, nullptr);
    EXPECT_EQ(klObjectTable[index].keyColour, klMagenta);
    EXPECT_EQ(klObjectTable[index].name, "pointer.png");

    // Drawn after the rebuild, the magenta pixel is still transparent.
    klSprite* s = klSpriteCreate(1);
    s->object = index;
    s->srcRight = s->srcBottom = 4;
    s->visible = 1;
    klDrawClear();
    klSpriteDrawAll();
    const pq::Surface* back = klDrawBackSurface();
    EXPECT_EQ(back->pixel(0, 0), 0u);
    EXPECT_EQ(back->pixel(1, 0), back->colourToPixel(0x0000FF, pq::systemPalette()));
}

}  // namespace
