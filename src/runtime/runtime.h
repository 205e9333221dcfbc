// The game runtime: the contract between the frame and the game module, the
// fixed-step frame clock with its mouse latches, the task scheduler, the sprite
// display list; the diagnostics come with it. This is the only runtime header
// other subsystems include. Everything here runs on the thread of the frame's
// message loop; nothing locks.
//
// Wiring, in the order the frame does it:
//   1. klCreateGame() makes the module (src/game defines it as
//      `new (std::nothrow) CMgGameModule(<the game's boot table>)`);
//   2. the frame points klHost at itself (its CMgHost base) and calls
//      setMainWindow() on that base with its top-level window;
//   3. describe(), start(), then tick()/message()/pause()/... , end(), delete.
// Tests build a CMgGameModule directly with a boot table of their own.
#pragma once
#include <cstdint>

#include "diagnostics/diagnostics.h"
#include "platform/game_window.h"
#include "platform/main_window.h"
#include "platform/message.h"
#include "runtime/game_description.h"

// ---------------------------------------------------------------------------
// Game module contract
// ---------------------------------------------------------------------------

// Run state kept by the host.
inline constexpr int klRunStopped = 0;
inline constexpr int klRunRunning = 1;
inline constexpr int klRunPaused = 2;

// Requests of CMgHost::setRunState.
inline constexpr int klRequestStop = 0;
inline constexpr int klRequestStart = 1;
inline constexpr int klRequestTogglePause = 2;

// What the frame drives. Slot order matters to nobody at run time but is kept
// so that the contract reads the same everywhere.
class CMgGame {
public:
    virtual ~CMgGame() = default;
    virtual void describe(GameDescription& out) = 0;
    // 0 success; 1 the display failed to initialise; other nonzero: no resources.
    virtual int start() = 0;
    virtual int end() = 0;                          // always 1
    virtual int tick(int active) = 0;               // always 1 (0 would close the window)
    virtual int message(const pq::Message& m) = 0;  // always 1
    virtual void started() = 0;
    virtual void pause(int paused) = 0;  // 1 freeze, 0 unfreeze
    virtual void stopped() = 0;

    // Milliseconds until tick(1) next has a logic step to run (0: one is due
    // now), so the pump can sleep until then instead of polling. A module
    // that cannot tell answers 1: ask again in a millisecond. kUntilMessage:
    // nothing changes until a message or a run-state call reaches the module.
    virtual uint32_t msUntilNextStep() { return 1; }
    static constexpr uint32_t kUntilMessage = UINT32_MAX;
};

// Services the frame offers the game module. The frame is never deleted
// through this interface, hence the protected non-virtual destructor.
class CMgHost {
public:
    virtual pq::GameWindow* window() = 0;      // the 400 x 300 game view
    virtual int setRunState(int request) = 0;  // after 0: stopped, and stopped() ran
    virtual int runState() = 0;                // klRunStopped / Running / Paused
    virtual void reportResult(const char* text, int value) = 0;  // host copies both
    virtual void setTickInterval(int ms) = 0;
    virtual int tickInterval() = 0;
    virtual const char* assetPath(const char* fileName) = 0;

    // Ends the program: with a message, hides the main window and shows the
    // message in a box captioned "強制終了" with the error icon; then destroys
    // the main window. Returns 1 when a window was destroyed, else 0.
    int forceQuit(const char* message);

    // The top-level window forceQuit acts on; the frame sets it once it exists.
    void setMainWindow(pq::MainWindow* w) { mainWindow_ = w; }

protected:
    CMgHost();  // klError quits the program through klHost from now on
    ~CMgHost() = default;

private:
    pq::MainWindow* mainWindow_ = nullptr;
};

// Factory the frame calls; defined by the game (src/game). Null when out of memory.
CMgGame* klCreateGame();

// The host the module talks to. The frame sets it before start and keeps it
// valid until the module is deleted; null means "no host" (every pass runs,
// klError skips the forced quit).
extern CMgHost* klHost;

// ---------------------------------------------------------------------------
// Task scheduler
// ---------------------------------------------------------------------------

// A handler runs one step of a task; it advances its task through klTaskState().
using klTaskHandler = void (*)();

struct klTask {
    const klTaskHandler* handlers;  // entry i runs while state == i; null: not deletable
    klTask* prev;                   // toward lower priority; null only on the head sentinel
    klTask* next;                   // toward higher priority; null only on the tail sentinel
    int16_t state;
    int16_t priority;  // lower runs earlier; created tasks 16..32766
    void* work;        // work area; the task's first state initialises it
    uint8_t runMask;   // runs in a pass only when bit 0 is set
};

inline constexpr int klTaskPriorityMin = 16;
inline constexpr int klTaskPriorityMax = 32766;

// Four idle handlers: what both sentinels carry after klTaskInit.
extern const klTaskHandler klTaskIdleTable[4];

// Empties the list (head sentinel, tail sentinel, nothing between).
void klTaskInit();
// Gives the head sentinel a handler table, state 0.
void klTaskSetHead(const klTaskHandler* table);
// Inserts a task after every task of lower or equal priority and returns its
// work area (workSize bytes, zero-filled). A priority outside 16..32766 or an
// allocation failure stops the program with a message on stderr.
void* klTaskCreate(const klTaskHandler* table, int priority, uint8_t mask, uint16_t workSize);
// One pass over the list; runs nothing while the host's run state is paused.
void klTaskExec();
// Called by a handler whose later passes would change nothing until input
// arrives or the host's run state changes. A pass in which every handler that
// is not klTaskIdle said so (or a paused pass) lets the frame clock rest: it
// runs no further steps until a message or a host call comes.
void klTaskMayRest();
// Whether the last pass could rest, as above.
bool klTaskPassRested();
// 1 deleted; 0 refused (no handler table, or a sentinel).
int klTaskDelete(klTask* task);
// Handler: deletes the running task; the pass continues with its successor.
void klTaskDeleteSelf();
// Handler that does nothing.
void klTaskIdle();

// Watches every klTaskExec: called with 1 before the pass (paused passes
// too) and with 0 after it. Null by default; the replay recorder sets it to
// see what reaches the game at each pass.
using klPassObserver = void (*)(int begin);
extern klPassObserver klPassHook;

// During a pass: the running task, its state (assignable), its work area.
extern klTask* klTaskCurrent;
int16_t& klTaskState();
extern void* klTaskWork;

// ---------------------------------------------------------------------------
// Sprite display list
// ---------------------------------------------------------------------------

struct klSprite {
    klSprite* prev;     // null only on the head node
    klSprite* next;     // null on the last node
    uint32_t priority;  // lower is drawn first (beneath)
    int visible;        // nonzero: drawn
    int object;         // object table index of the picture
    int x, y;           // destination top-left; may lie off the surface (blitters clip)
    int right, bottom;  // destination right/bottom (exclusive), only when scaled
    int srcLeft, srcTop, srcRight, srcBottom;  // source rectangle, right/bottom exclusive
    uint8_t scaled;  // nonzero: stretch the source to (x, y)-(right, bottom)
};

// Head node of the list (never drawn); null before klSpriteInit and after klSpriteRelease.
extern klSprite* klSpriteHead;

int klSpriteInit();  // 1
// New invisible node before all nodes of the same priority. Allocation
// failure (or a call outside init..release) stops the program with a message.
klSprite* klSpriteCreate(uint32_t priority);
int klSpriteDrawAll();                    // 1
void klSpriteHideAll(klSprite* anyNode);  // hides every node of that list
int klSpriteRelease();                    // 1; every sprite pointer becomes invalid

// ---------------------------------------------------------------------------
// Frame clock state the game reads
// ---------------------------------------------------------------------------

// Milliseconds of game time per logic step.
inline constexpr uint32_t klStepLength = 16;

// Mouse position and button latches. The down/up latches are cleared after
// every logic step; a press and release between two steps are both seen once.
struct klMouseInput {
    int16_t x;  // client coordinates of the game window, from the last mouse move
    int16_t y;
    uint8_t leftDown;
    uint8_t leftUp;
    uint8_t leftHeld;
    uint8_t rightDown;
    uint8_t rightUp;
    uint8_t rightHeld;
};
extern klMouseInput klInput;

extern int klCursorShown;     // 1 while this module shows the system cursor
extern uint32_t klPauseMark;  // tick count at freeze; after unfreeze the freeze length

// ---------------------------------------------------------------------------
// The game module
// ---------------------------------------------------------------------------

// The runtime's side of CMgGame. All its state is module-wide (one module per
// run); the object only remembers which table the head task runs.
class CMgGameModule final : public CMgGame {
public:
    explicit CMgGameModule(const klTaskHandler* bootTable) : bootTable_(bootTable) {}

    void describe(GameDescription& out) override;
    int start() override;
    int end() override;
    int tick(int active) override;
    int message(const pq::Message& m) override;
    void started() override;
    void pause(int paused) override;
    void stopped() override;
    uint32_t msUntilNextStep() override;

private:
    const klTaskHandler* bootTable_;
};
