#include "runtime/runtime_local.h"

// The down/up latches live for one step; the held flags outlast it.
void klLogicStep()
{
    klTaskExec();
    klInput.leftDown = 0;
    klInput.leftUp = 0;
    klInput.rightDown = 0;
    klInput.rightUp = 0;
}
