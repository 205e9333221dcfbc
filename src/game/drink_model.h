// The drinking rules: how the gulp grows while the button is held, how
// swallowing builds breath pressure, how a steady rhythm raises the pace and
// when the bottle is empty. No sprites, sounds or clocks: the play sequence
// calls klDrinkUpdate once per 16 ms drinking step, then klDrinkPress /
// klDrinkRelease for the button edges of that step, and reads the results.
//
// All arithmetic is double precision and every conversion to an integer
// truncates toward zero; scores depend on these numbers bit for bit.
#pragma once

// The rule set. The defaults are the game's tuning; the block is copied into
// the model by klDrinkInit, so other values only matter for tests and tools.
struct DrinkParams {
    double capacity = 350.0;  // amount to drink; won when drunk reaches it
    int paceLevels = 3;       // rows of character poses
    int windowSteps = 40;     // steps in one pace window (640 ms)
    int slowSwallows = 2;     // this many swallows or fewer: slow window
    int fastSwallows = 4;     // this many or more: fast window
    int dropDelay = 20;       // steps a pace drop waits
    double gulpRate = 1.85;   // base gulp growth per held step
    double paceGain = 0.2;    // extra growth per pace level (fraction of gulpRate)
    double aheadGain = 1.1;   // multiplier per level the pace is ahead of the fill
    double bigGulp = 16.0;    // a swallow above this is a big swallow
    double maxGulp = 30.0;    // the gulp never exceeds this
    int holdSteps = 10000;    // steps a full mouth may be held before spewing
    double smallSwallowPressure = 0.22;
    double bigSwallowPressure = 0.52;
    double swallowPressure = 1.35;  // added by every swallow before it grows
    double pressureGrowth = 0.07;   // each swallow multiplies pressure by 1 + this
    double recovery = 0.47;         // pressure lost per step between swallows
    double drinkingRecoveryDivisor = 4.0;
    double pressureLimit = 160.0;  // spews when pressure exceeds this
    int cycleSteps = 110;          // rhythm cycle (1.76 s)
};

enum DrinkState : int {
    kDrinkInactive = 0,  // before the scene set-up
    kDrinkBetween = 1,   // between swallows
    kDrinkDrinking = 2,  // button held, gulp growing
    kDrinkSpewed = 3,    // final
    kDrinkEmpty = 4,     // final: the bottle is empty
};

struct DrinkModel {
    DrinkParams params;
    int state = kDrinkInactive;
    int pace = 0;            // 0 .. paceLevels - 1
    double drunk = 0;        // amount swallowed so far
    double gulp = 0;         // in the mouth, not yet swallowed
    double pressure = 0;     // breath pressure
    int windowStep = 0;      // steps counted in the current pace window
    int swallows = 0;        // swallows in the current pace window
    int dropCountdown = -1;  // steps until a pending pace drop; -1 none
    int holdCountdown = -1;  // steps until a held full mouth spews; -1 not running
    int cycle = 0;           // position in the rhythm cycle
};

// The game's one model. Lives for the process; klDrinkInit fills it at the
// scene set-up and klDrinkReset starts every round.
extern DrinkModel klDrink;

void klDrinkInit(const DrinkParams& params);
void klDrinkReset();
void klDrinkUpdate();
void klDrinkPress();
void klDrinkRelease();
// Rhythm bonus: a share of amount when the cycle, moved on by offset, is at
// its start (2 %) or within width steps after it (1 %), times factor.
double klDrinkRhythm(int offset, int width, double amount, double factor);
