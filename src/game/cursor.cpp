// The cursor task: the pointer sprite stands in for the system cursor, which
// the frame clock hides over the game area.
#include "game/atlas_layout.h"
#include "game/game_local.h"

const klTaskHandler klCursorTable[2] = {klCursorUpdate, klTaskDeleteSelf};

void klCursorUpdate()
{
    klSprite* pointer = klScene.pointerSprite;
    const bool pressed = klInput.leftHeld || klInput.rightHeld;
    const klAtlas::Rect& look = pressed ? klAtlas::kPointerPressed : klAtlas::kPointer;
    pointer->srcLeft = look.left;
    pointer->srcRight = look.right;
    pointer->visible = klCursorShown == 0 ? 1 : 0;
    pointer->x = klInput.x;
    pointer->y = klInput.y;
    klTaskMayRest();  // what it shows changes only with input and the system cursor
}
