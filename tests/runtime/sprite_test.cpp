#include <gtest/gtest.h>

#include <vector>

#include "platform/display.h"
#include "runtime/module_fixture.h"

namespace {

// Sprites drawn by the real blitters onto the real back surface, from solid
// pictures put straight into the object table.
class SpriteTest : public ModuleTest {
protected:
    void TearDown() override
    {
        for (int i : used_) klObjectTable[i] = klObject{};
        ModuleTest::TearDown();
    }

    // A w x h picture of one pixel value in object slot `index`.
    void makeObject(int index, int w, int h, uint32_t value)
    {
        klObjectTable[index].surface = pq::Surface::create(w, h, pq::displayFormat());
        ASSERT_NE(klObjectTable[index].surface, nullptr);
        klObjectTable[index].surface->fill({0, 0, w, h}, value);
        used_.push_back(index);
    }

    klSprite* place(uint32_t priority, int object, int x, int y, int w, int h)
    {
        klSprite* s = klSpriteCreate(priority);
        s->object = object;
        s->x = x;
        s->y = y;
        s->srcRight = w;
        s->srcBottom = h;
        s->visible = 1;
        return s;
    }

    uint32_t backPixel(int x, int y) const { return klDrawBackSurface()->pixel(x, y); }

    std::vector<uint32_t> listPriorities() const
    {
        std::vector<uint32_t> out;
        for (klSprite* s = klSpriteHead->next; s; s = s->next) out.push_back(s->priority);
        return out;
    }

    std::vector<int> used_;
};

TEST_F(SpriteTest, EqualPrioritiesDrawTheNewestBeneathTheOlder)
{
    makeObject(1, 10, 10, 0x11);
    makeObject(2, 10, 10, 0x22);
    makeObject(3, 10, 10, 0x33);
    klSprite* first2 = place(2, 1, 0, 0, 10, 10);
    klSprite* only1 = place(1, 2, 0, 0, 10, 10);
    klSprite* second2 = place(2, 3, 0, 0, 10, 10);

    ASSERT_EQ(klSpriteHead->next, only1);
    ASSERT_EQ(only1->next, second2);
    ASSERT_EQ(second2->next, first2);
    EXPECT_EQ(first2->next, nullptr);
    EXPECT_EQ(first2->prev, second2);
    EXPECT_EQ(listPriorities(), (std::vector<uint32_t>{1, 2, 2}));

    klSpriteDrawAll();
    EXPECT_EQ(backPixel(5, 5), 0x11u);  // the first priority-2 sprite is on top
    second2->x = 5;
    klSpriteDrawAll();
    EXPECT_EQ(backPixel(12, 5), 0x33u);
    EXPECT_EQ(backPixel(7, 5), 0x11u);
}

TEST_F(SpriteTest, NewSpritesAreInvisibleAndInvisibleOnesAreNeverDrawn)
{
    makeObject(1, 10, 10, 0x44);
    klSprite* s = klSpriteCreate(5);
    EXPECT_EQ(s->visible, 0);
    EXPECT_EQ(s->scaled, 0);
    s->object = 1;
    s->srcRight = s->srcBottom = 10;
    klSpriteDrawAll();
    EXPECT_EQ(backPixel(0, 0), 0u);
}

TEST_F(SpriteTest, HideAllFromAnyNodeHidesTheWholeList)
{
    makeObject(1, 4, 4, 0x55);
    std::vector<klSprite*> all;
    for (uint32_t p : {3u, 1u, 2u, 7u}) all.push_back(place(p, 1, 0, 0, 4, 4));
    klSpriteHideAll(all[2]);  // priority 2, in the middle of the list
    for (klSprite* s : all) EXPECT_EQ(s->visible, 0) << s->priority;
    klSpriteDrawAll();
    EXPECT_EQ(backPixel(0, 0), 0u);
}

TEST_F(SpriteTest, ScaledSpriteStretchesItsSourceToTheDestination)
{
    // Left half 0x66, right half 0x77, drawn twice as wide.
    makeObject(1, 100, 160, 0x66);
    klObjectTable[1].surface->fill({50, 0, 100, 160}, 0x77);
    klSprite* s = place(1, 1, 10, 20, 100, 160);
    s->scaled = 1;
    s->right = s->x + 200;
    s->bottom = s->y + 160;
    klSpriteDrawAll();
    EXPECT_EQ(backPixel(10, 20), 0x66u);
    EXPECT_EQ(backPixel(109, 100), 0x66u);
    EXPECT_EQ(backPixel(110, 100), 0x77u);
    EXPECT_EQ(backPixel(209, 179), 0x77u);
    EXPECT_EQ(backPixel(210, 100), 0u);
}

TEST_F(SpriteTest, SpritePartlyOffTheSurfaceIsDrawnClipped)
{
    makeObject(1, 10, 10, 0x88);
    place(1, 1, -5, 295, 10, 10);
    klSpriteDrawAll();
    EXPECT_EQ(backPixel(0, 295), 0x88u);
    EXPECT_EQ(backPixel(4, 299), 0x88u);
    EXPECT_EQ(backPixel(5, 299), 0u);
}

TEST_F(SpriteTest, ReleaseEmptiesTheListAndDrawingAfterwardsIsHarmless)
{
    place(1, 1, 0, 0, 1, 1);
    EXPECT_EQ(klSpriteRelease(), 1);
    EXPECT_EQ(klSpriteHead, nullptr);
    EXPECT_EQ(klSpriteDrawAll(), 1);
    klSpriteHideAll(nullptr);
    EXPECT_EQ(klSpriteRelease(), 1);
}

using SpriteDeathTest = SpriteTest;

TEST_F(SpriteDeathTest, CreatingWithoutAListStopsTheProgram)
{
    klSpriteRelease();
    EXPECT_DEATH(klSpriteCreate(1), "klSpriteCreate : sprite list not initialised");
}

}  // namespace

// The clock composes a picture only when something it is made of changed;
// after each change the back surface is what drawing every step would give.
TEST_F(SpriteTest, TheClockComposesAgainOnlyAfterAChange)
{
    makeObject(1, 10, 10, 0x11);
    klSprite* s = place(2, 1, 0, 0, 10, 10);
    auto step = [&] {
        clock.advance(16);
        module.tick(1);
    };
    module.tick(1);
    ASSERT_EQ(backPixel(5, 5), 0x11u);
    const uint64_t composed = klDrawBackSurface()->version();
    step();
    EXPECT_EQ(klDrawBackSurface()->version(), composed);  // the same list: not drawn again
    EXPECT_EQ(presents(), 2);                             // but shown every step

    s->x = 20;  // a moved sprite
    step();
    EXPECT_EQ(backPixel(25, 5), 0x11u);
    klObjectTable[1].surface->fill({0, 0, 10, 10}, 0x22);  // a changed picture
    step();
    EXPECT_EQ(backPixel(25, 5), 0x22u);
    klDrawClear();  // the back surface drawn over from elsewhere
    step();
    EXPECT_EQ(backPixel(25, 5), 0x22u);
    EXPECT_EQ(presents(), 5);
}
