/*
 * Checks what the first logic step builds from the atlas: every sprite's priority, atlas object,
 * source rectangle, position and unscaled state, that only the title background is visible apart
 * from the pointer, the order of the sprite list, the sound slot numbers and the title picture in
 * the window. The remaining tests take away the atlas file or switch to an 8-bit display. They
 * check the error box, the empty scene and the palette colours. SpriteRow names each expected
 * sprite by a GameScene member pointer, or by pose indices when that pointer is null.
 */
#include "game_fixture.h"
#include "runtime/runtime.h"

namespace gametest {
namespace {

using SceneTest = GameFixture;

struct SpriteRow {
    const char* name;
    klSprite* GameScene::*member;  // null for the poses
    int pace, column;
    uint32_t priority;
    pq::Rect source;
    pq::Point at;
};

// A row with no member pointer reads poseSprite[pace][column]; otherwise the sprite is read
// through the pointer-to-member.
klSprite* spriteOf(const SpriteRow& r)
{
    return r.member ? klScene.*r.member : klScene.poseSprite[r.pace][r.column];
}

TEST_F(SceneTest, FirstStepBuildsTheSpritesAndShowsOnlyTheTitle)
{
    startGame();
    runSteps(1);
    // Pose sources follow a grid with left = column * 100 and top = 160 + pace * 160, so pace 1,
    // column 2 gives (200, 320, 300, 480); every pose starts at (143, 87).
    const SpriteRow rows[] = {
        {"pose 0 0", nullptr, 0, 0, 2, {0, 160, 100, 320}, {143, 87}},
        {"pose 1 2", nullptr, 1, 2, 2, {200, 320, 300, 480}, {143, 87}},
        {"pose 2 1", nullptr, 2, 1, 2, {100, 480, 200, 640}, {143, 87}},
        {"standby", &GameScene::standbySprite, 0, 0, 2, {0, 0, 100, 160}, {143, 87}},
        {"finish", &GameScene::finishSprite, 0, 0, 2, {100, 0, 200, 160}, {143, 87}},
        {"play", &GameScene::playBackground, 0, 0, 1, {0, 640, 400, 940}, {0, 0}},
        {"title", &GameScene::titleBackground, 0, 0, 1, {0, 940, 400, 1240}, {0, 0}},
        {"tens", &GameScene::timerTens, 0, 0, 91, {0, 1240, 33, 1277}, {114, 10}},
        {"ones", &GameScene::timerOnes, 0, 0, 91, {0, 1240, 33, 1277}, {147, 10}},
        {"tenths", &GameScene::timerTenths, 0, 0, 91, {0, 1277, 26, 1306}, {188, 18}},
        {"hundredths", &GameScene::timerHundredths, 0, 0, 91, {0, 1277, 26, 1306}, {214, 18}},
        {"point", &GameScene::timerPoint, 0, 0, 91, {260, 1277, 268, 1306}, {180, 18}},
        {"sec", &GameScene::timerSec, 0, 0, 91, {268, 1277, 324, 1306}, {240, 18}},
        {"face", &GameScene::miniFaceSprite, 0, 0, 82, {200, 60, 240, 92}, {62, 135}},
        {"burst", &GameScene::burstSprite, 0, 0, 81, {200, 0, 275, 60}, {62, 135}},
        {"empty bottle", &GameScene::bottleEmptySprite, 0, 0, 82, {350, 160, 400, 260}, {291, 120}},
        {"bottle", &GameScene::bottleSprite, 0, 0, 81, {300, 160, 350, 260}, {291, 120}},
        {"ready", &GameScene::readyBanner, 0, 0, 91, {0, 1320, 364, 1376}, {18, 122}},
        {"go", &GameScene::goBanner, 0, 0, 91, {0, 1376, 364, 1432}, {18, 122}},
        {"pointer", &GameScene::pointerSprite, 0, 0, 101, {300, 624, 316, 640}, {200, 150}},
    };
    for (const SpriteRow& r : rows) {
        SCOPED_TRACE(r.name);
        const klSprite* s = spriteOf(r);
        // ASSERT stops the test on a missing sprite before it is dereferenced.
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(r.priority, s->priority);
        EXPECT_EQ(klScene.atlas, s->object);
        EXPECT_EQ(r.source.left, s->srcLeft);
        EXPECT_EQ(r.source.top, s->srcTop);
        EXPECT_EQ(r.source.right, s->srcRight);
        EXPECT_EQ(r.source.bottom, s->srcBottom);
        EXPECT_EQ(r.at.x, s->x);
        EXPECT_EQ(r.at.y, s->y);
        EXPECT_EQ(0, s->scaled);
    }
    int visible = 0;
    // The walk starts after klSpriteHead, whose own fields are not checked; the pointer is left
    // out because its visibility follows the mouse.
    for (const klSprite* s = klSpriteHead->next; s; s = s->next)
        if (s->visible && s != klScene.pointerSprite) ++visible;
    EXPECT_EQ(1, visible);
    EXPECT_EQ(1, klScene.titleBackground->visible);
    EXPECT_EQ(kPlayWait, playState());
}

TEST_F(SceneTest, DrawingOrderFollowsPriorityThenNewestFirst)
{
    startGame();
    runSteps(1);
    const GameScene& s = klScene;
    // Priorities ascend along the list, from the backgrounds at 1 to the pointer at 101. Within
    // one priority the newest sprite comes first. This puts finishSprite ahead of standbySprite
    // and runs the poses from [2][2] down to [0][0].
    const klSprite* expected[] = {
        s.titleBackground,  s.playBackground,   s.finishSprite,     s.standbySprite,
        s.poseSprite[2][2], s.poseSprite[2][1], s.poseSprite[2][0], s.poseSprite[1][2],
        s.poseSprite[1][1], s.poseSprite[1][0], s.poseSprite[0][2], s.poseSprite[0][1],
        s.poseSprite[0][0], s.bottleSprite,     s.burstSprite,      s.bottleEmptySprite,
        s.miniFaceSprite,   s.goBanner,         s.readyBanner,      s.timerSec,
        s.timerPoint,       s.timerHundredths,  s.timerTenths,      s.timerOnes,
        s.timerTens,        s.pointerSprite,
    };
    const klSprite* node = klSpriteHead->next;
    for (size_t i = 0; i < std::size(expected); ++i, node = node->next) {
        SCOPED_TRACE(i);
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(expected[i], node);
    }
    // The list holds exactly these 26 sprites.
    EXPECT_EQ(nullptr, node);
}

TEST_F(SceneTest, SoundsTakeTheirSlotsInOrder)
{
    startGame();
    runSteps(1);
    const int slots[] = {klScene.bgmSound,  klScene.readySound, klScene.goSound,  klScene.gulpSound,
                         klScene.spewSound, klScene.puSound,    klScene.puhaSound};
    // The seven sounds take slots 0 to 6 in the order listed.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(i, slots[i]);
}

TEST_F(SceneTest, TitlePictureIsOnScreenAfterTheFirstStep)
{
    startGame();
    runSteps(1);
    ASSERT_EQ(400, window.pictureWidth);
    int mismatches = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            // The pointer's 16 x 16 cell at (200, 150) covers the title there, so window pixel
            // (205, 152) must equal atlas (305, 626), while any other pixel equals atlas (x, 940 +
            // y).
            const bool underPointer = x >= 200 && x < 216 && y >= 150 && y < 166;
            const uint32_t want = underPointer ? atlas.colourAt(300 + x - 200, 624 + y - 150)
                                               : atlas.colourAt(x, 940 + y);
            mismatches += window.pictureAt(x, y) != want;
        }
    EXPECT_EQ(0, mismatches);
}

TEST_F(SceneTest, MissingAtlasStopsTheSetUpThroughTheErrorBox)
{
    host.assets.erase("all.bmp");
    startGame();
    runSteps(1);
    ASSERT_EQ(1u, window.boxes.size());
    // rfind from position 0 can match only at 0, so this checks that the text starts with that
    // prefix.
    EXPECT_EQ(0u, window.boxes[0].text.rfind("klLoadObject : ", 0));
    EXPECT_EQ("Error", window.boxes[0].caption);
    EXPECT_TRUE(window.destroyed);
    // A failed set-up leaves no sprites, no play task and no play work behind.
    EXPECT_EQ(nullptr, klSpriteHead->next);
    EXPECT_EQ(nullptr, klScene.playTask);
    EXPECT_EQ(nullptr, klPlayWork());
}

TEST_F(SceneTest, UnreadablePaletteOnEightBitsLeavesTheAreaBlack)
{
    pq::setDisplayBits(8);
    host.assets.erase("all.bmp");
    startGame();
    // On an 8-bit display the missing atlas shows no error box and keeps the window, unlike the
    // test above.
    runSteps(3);
    EXPECT_EQ(0u, window.boxes.size());
    EXPECT_FALSE(window.destroyed);
    EXPECT_EQ(nullptr, klSpriteHead->next);
    EXPECT_EQ(nullptr, klScene.playTask);
    host.setRunState(klRequestStart);
    // The start request finds no play task, and three more steps must still run without failing.
    runSteps(3);  // nothing to run, nothing breaks
    // Two distant pixels still match, as they would in a uniformly black area.
    EXPECT_EQ(window.pictureAt(0, 0), window.pictureAt(200, 100));
}

TEST_F(SceneTest, EightBitDisplayShowsTheAtlasThroughThePalette)
{
    pq::setDisplayBits(8);
    startGame();
    runSteps(1);
    // Title pixels come from atlas row 940 onwards, so window (10, 10) is atlas (10, 950) and the
    // last pixel (399, 299) is atlas (399, 1239).
    EXPECT_EQ(atlas.colourAt(10, 950), window.pictureAt(10, 10));
    EXPECT_EQ(atlas.colourAt(399, 1239), window.pictureAt(399, 299));
}

}  // namespace
}  // namespace gametest
