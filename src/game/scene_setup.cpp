// The scene: one atlas, 26 sprites, seven sounds, the drink model and the two
// tasks of the play sequence, all made in the first scheduler pass.
#include <new>

#include "game/atlas_layout.h"
#include "game/game.h"
#include "game/game_local.h"
#include "graphics/graphics.h"
#include "sound/sound.h"

GameScene klScene;

namespace {

struct SpriteSpec {
    uint32_t priority;
    pq::Rect source;
    pq::Point position;
};

constexpr pq::Point kCharacterAt{143, 87};
constexpr pq::Point kBurstAt{62, 135};
constexpr pq::Point kBottleAt{291, 120};
constexpr pq::Point kBannerAt{18, 122};

using namespace klAtlas;

constexpr pq::Rect toRect(const klAtlas::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// In creation order, which decides the drawing order among equal priorities
// (a newer sprite is drawn beneath the older ones).
constexpr SpriteSpec kSprites[] = {
    {2, toRect(pose(0, 0)), kCharacterAt},   // poseSprite[0][0]
    {2, toRect(pose(0, 1)), kCharacterAt},   // poseSprite[0][1]
    {2, toRect(pose(0, 2)), kCharacterAt},   // poseSprite[0][2]
    {2, toRect(pose(1, 0)), kCharacterAt},   // poseSprite[1][0]
    {2, toRect(pose(1, 1)), kCharacterAt},   // poseSprite[1][1]
    {2, toRect(pose(1, 2)), kCharacterAt},   // poseSprite[1][2]
    {2, toRect(pose(2, 0)), kCharacterAt},   // poseSprite[2][0]
    {2, toRect(pose(2, 1)), kCharacterAt},   // poseSprite[2][1]
    {2, toRect(pose(2, 2)), kCharacterAt},   // poseSprite[2][2]
    {2, toRect(kStandby), kCharacterAt},     // standbySprite
    {2, toRect(kFinish), kCharacterAt},      // finishSprite
    {1, toRect(kPlayBackground), {0, 0}},    // playBackground
    {1, toRect(kTitle), {0, 0}},             // titleBackground
    {91, toRect(bigDigit(0)), {114, 10}},    // timerTens
    {91, toRect(bigDigit(0)), {147, 10}},    // timerOnes
    {91, toRect(smallDigit(0)), {188, 18}},  // timerTenths
    {91, toRect(smallDigit(0)), {214, 18}},  // timerHundredths
    {91, toRect(kDecimalPoint), {180, 18}},  // timerPoint
    {91, toRect(kSecUnit), {240, 18}},       // timerSec
    {82, toRect(kMiniFace), kBurstAt},       // miniFaceSprite
    {81, toRect(kBurstYellow), kBurstAt},    // burstSprite
    {82, toRect(kBottleEmpty), kBottleAt},   // bottleEmptySprite
    {81, toRect(kBottleFull), kBottleAt},    // bottleSprite
    {91, toRect(kReadyBanner), kBannerAt},   // readyBanner
    {91, toRect(kGoBanner), kBannerAt},      // goBanner
    {101, toRect(kPointer), {0, 0}},         // pointerSprite
};

void createSprites(GameScene& s)
{
    klSprite** const slots[] = {
        &s.poseSprite[0][0], &s.poseSprite[0][1],  &s.poseSprite[0][2], &s.poseSprite[1][0],
        &s.poseSprite[1][1], &s.poseSprite[1][2],  &s.poseSprite[2][0], &s.poseSprite[2][1],
        &s.poseSprite[2][2], &s.standbySprite,     &s.finishSprite,     &s.playBackground,
        &s.titleBackground,  &s.timerTens,         &s.timerOnes,        &s.timerTenths,
        &s.timerHundredths,  &s.timerPoint,        &s.timerSec,         &s.miniFaceSprite,
        &s.burstSprite,      &s.bottleEmptySprite, &s.bottleSprite,     &s.readyBanner,
        &s.goBanner,         &s.pointerSprite,
    };
    static_assert(std::size(slots) == std::size(kSprites));
    for (size_t i = 0; i < std::size(kSprites); ++i)
        *slots[i] = klSpriteCreateAt(s.atlas, kSprites[i].priority, 0, kSprites[i].source,
                                     kSprites[i].position);
}

void loadSounds(GameScene& s)
{
    struct SoundSpec {
        int GameScene::*slot;
        const char* file;
    };
    static constexpr SoundSpec kSounds[] = {
        {&GameScene::bgmSound, "bgm.wav"},   {&GameScene::readySound, "ready.wav"},
        {&GameScene::goSound, "go.wav"},     {&GameScene::gulpSound, "gokkun.wav"},
        {&GameScene::spewSound, "spew.wav"}, {&GameScene::puSound, "pu.wav"},
        {&GameScene::puhaSound, "puha.wav"},
    };
    for (const SoundSpec& sound : kSounds)
        s.*sound.slot = klSoundLoadObject(klGameAssetPath(sound.file));
}

// The node klTaskCreate made for a work area: it sits somewhere after the
// running task (the head, during the set-up).
klTask* taskOwning(const void* work)
{
    for (klTask* t = klTaskCurrent; t; t = t->next)
        if (t->work == work) return t;
    return nullptr;
}

}  // namespace

const klTaskHandler klBootTable[2] = {klBootHandler, klTaskIdle};

void klBootHandler()
{
    klSceneSetup();
    klTaskState() += 1;
}

klSprite* klSpriteCreateAt(int object, uint32_t priority, int visible, const pq::Rect& source,
                           pq::Point position)
{
    klSprite* sprite = klSpriteCreate(priority);
    sprite->object = object;
    sprite->srcLeft = source.left;
    sprite->srcTop = source.top;
    sprite->srcRight = source.right;
    sprite->srcBottom = source.bottom;
    sprite->x = position.x;
    sprite->y = position.y;
    sprite->visible = visible;
    return sprite;
}

const char* klGameAssetPath(const char* fileName)
{
    const char* path = klHost ? klHost->assetPath(fileName) : nullptr;
    // A name the pack lacks fails in the loader like any missing file.
    return path ? path : "";
}

void klSceneSetup()
{
    GameScene& s = klScene;
    s = GameScene{};
    const char* path = klGameAssetPath("all.bmp");
    if (!klDrawLoadPalette(path)) return;
    s.atlas = klLoadObject(path);
    if (!s.atlas) return;  // klLoadObject has reported it; the game is closing
    createSprites(s);
    loadSounds(s);
    klDrinkInit(DrinkParams{});
    void* play = klTaskCreate(klPlayTable, 256, 1, klPlayWorkSize);
    s.playTask = taskOwning(play);
    klTaskCreate(klCursorTable, 256, 1, 0);
}

PlayWork* klPlayWork()
{
    return klScene.playTask ? static_cast<PlayWork*>(klScene.playTask->work) : nullptr;
}

CMgGame* klCreateGame() { return new (std::nothrow) CMgGameModule(klBootTable); }
