#include "runtime/runtime_local.h"

// Frame clock state: rewritten by klClockReset at every start(), the
// display-lost mark of the graphics layer included.
klMouseInput klInput{};
int klCursorShown = 1;
uint32_t klPauseMark = 0;
int klEnded = 0;
uint32_t klNextStep = 0;
int klHostStopped = 0;
int klResting = 0;
int klSoundAwake = 0;
uint32_t klNextSettle = 0;

void klClockReset(uint32_t now)
{
    klInput = klMouseInput{};
    klPauseMark = 0;
    klDisplayLost = 0;
    klDisplayLostTime = 0;
    klEnded = 0;
    klNextStep = now;
    klHostStopped = 0;
    klResting = 0;
    klSoundAwake = 0;
    klNextSettle = now;
    klFrameMemoForget();
}
