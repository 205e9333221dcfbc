// The drinking game itself: the scene built from the atlas, the play sequence
// (a five-state play task and the cursor task) and the drink model. This is
// the game's only public header; the runtime's start runs klBootTable on the
// head task, whose first pass builds the scene.
//
// Everything runs inside scheduler passes on the frame's thread. The game uses
// no random numbers: the same input at the same steps plays the same round.
#pragma once
#include <cstdint>

#include "game/drink_model.h"
#include "platform/surface.h"
#include "runtime/runtime.h"

// ---------------------------------------------------------------------------
// Scene
// ---------------------------------------------------------------------------

inline constexpr int klPaceRows = 3;     // character pose rows (drinking pace)
inline constexpr int klPoseColumns = 3;  // bottle at the mouth, drinking, spewing

// What the scene set-up made. Wiped at the start of every klSceneSetup (once
// per start of the game module); the sprite pointers die with klSpriteRelease.
struct GameScene {
    int atlas = -1;  // object table index of "all.bmp"

    klSprite* poseSprite[klPaceRows][klPoseColumns] = {};  // [pace][column]
    klSprite* standbySprite = nullptr;
    klSprite* finishSprite = nullptr;
    klSprite* playBackground = nullptr;
    klSprite* titleBackground = nullptr;
    klSprite* timerTens = nullptr;
    klSprite* timerOnes = nullptr;
    klSprite* timerTenths = nullptr;
    klSprite* timerHundredths = nullptr;
    klSprite* timerPoint = nullptr;
    klSprite* timerSec = nullptr;
    klSprite* miniFaceSprite = nullptr;
    klSprite* burstSprite = nullptr;
    klSprite* bottleEmptySprite = nullptr;
    klSprite* bottleSprite = nullptr;
    klSprite* readyBanner = nullptr;
    klSprite* goBanner = nullptr;
    klSprite* pointerSprite = nullptr;

    // Sound table slots, stored as the loader returned them.
    int bgmSound = -1;
    int readySound = -1;
    int goSound = -1;
    int gulpSound = -1;
    int spewSound = -1;
    int puSound = -1;
    int puhaSound = -1;

    klTask* playTask = nullptr;  // null until the set-up made the play task
};
extern GameScene klScene;

// State 0 of the head task: builds the scene, then idles.
void klBootHandler();
extern const klTaskHandler klBootTable[2];

// Loads the atlas and its palette, creates the 26 sprites, loads the seven
// sounds, initialises the drink model and creates the play and cursor tasks.
// Stops early, leaving the area black, when the atlas can't be had.
void klSceneSetup();

// klSpriteCreate followed by setting object, source rectangle, position and
// visibility; unscaled.
klSprite* klSpriteCreateAt(int object, uint32_t priority, int visible, const pq::Rect& source,
                           pq::Point position);
// A source rectangle given as left, top, width, height.
constexpr pq::Rect klRectSized(int left, int top, int width, int height)
{
    return pq::Rect{left, top, left + width, top + height};
}

// ---------------------------------------------------------------------------
// Play sequence
// ---------------------------------------------------------------------------

// States of the play task.
enum PlayState : int16_t {
    kPlayReset = 0,
    kPlayWait = 1,
    kPlayReady = 2,
    kPlayDrink = 3,
    kPlayResult = 4,
};

// The play task's work area. State 0 sets what the round needs.
struct PlayWork {
    int frame;           // steps since the state was entered (first step sees 0)
    uint32_t goTick;     // tick count at GO!, moved on by freezes; elapsed ms once emptied
    klSprite* shown;     // the character sprite currently visible
    int timedOut;        // the 60-second limit ended the round
    int burstOn;         // the burst sprites are visible
    int burstFrame;      // 0: next colour switch shows yellow; 1: red
    int burstTick;       // steps since the last colour switch
    int burstShrinking;  // the pulse is going down
    int burstSize;       // current pulse size
    int burstLimit;      // pulse limit of the previous step
    int endFrame;        // the result state ends after this step: 150, or 170 after a failure
};
inline constexpr uint16_t klPlayWorkSize = 52;
static_assert(sizeof(PlayWork) <= klPlayWorkSize);

extern const klTaskHandler klPlayTable[6];
extern const klTaskHandler klCursorTable[2];

void klPlayReset();   // state 0: title picture, fresh model
void klPlayWait();    // state 1: until the host runs
void klPlayReady();   // state 2: READY zoom, then GO!
void klPlayDrink();   // state 3: the round
void klPlayResult();  // state 4: finish or failure picture, then the report
int klPlayTimer();    // 1 running; 0 the 60-second limit was reached
int klPlayStep();     // 1 go on; 0 the round is over
void klPlayShow();    // bottle level and breath burst follow the model
void klCursorUpdate();

// The play task's work area; null before the set-up made it.
PlayWork* klPlayWork();

// ---------------------------------------------------------------------------
// Sounds
// ---------------------------------------------------------------------------

// Called after every sound the game starts (play 1) or stops (play 0), for
// tools that log them. Null by default; lives for the process.
using klGameSoundObserver = void (*)(int slot, int play, int loop);
extern klGameSoundObserver klGameSoundHook;
