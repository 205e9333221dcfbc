// Start-up, shut-down and message handling of the game module.
#include "graphics/graphics.h"
#include "platform/clock.h"
#include "runtime/runtime_local.h"
#include "sound/sound.h"

void CMgGameModule::describe(GameDescription& out)
{
    out.title = "ポロッタ";
    out.version = PQ_VERSION;  // the project version, set in CMakeLists.txt
    out.productCode = "PQ210";
    out.shortTitle = "ポロン";
    out.width = klGameWidth;
    out.height = klGameHeight;
    out.tickInterval = 0;
    out.usesPack = 1;
}

int CMgGameModule::start()
{
    klGameWindow = klHost ? klHost->window() : nullptr;
    if (!klDrawInit(klGameWidth, klGameHeight, 8)) {
        klDrawRelease();
        if (klGameWindow) klGameWindow->destroy();
        return 1;
    }
    klSoundInit();  // without sound the game runs silently
    klSpriteInit();
    klTaskInit();
    klTaskSetHead(bootTable_);
    klClockReset(pq::clock().timeMs());

    // The game draws its own pointer over the game area.
    klCursorShown = 1;
    if (klGameWindow) klGameWindow->showCursor(false);
    klCursorShown = 0;
    return 0;
}

int CMgGameModule::end()
{
    klDrawRelease();
    klSoundRelease();
    klSpriteRelease();
    klEnded = 1;
    return 1;
}

namespace {

// A press (or double click) sets held and down and forgets an earlier release;
// a release leaves the down latch, so both reach the next logic step.
void pressButton(uint8_t& held, uint8_t& down, uint8_t& up)
{
    held = 1;
    down = 1;
    up = 0;
}

void releaseButton(uint8_t& held, uint8_t& up)
{
    up = 1;
    held = 0;
}

void realizePaletteOn8Bit()
{
    if (klDisplayBits == 8) klDrawRealizePalette();
}

}  // namespace

int CMgGameModule::message(const pq::Message& m)
{
    namespace msg = pq::msg;
    klEndRest();  // whatever a message changes, the next step shows it
    switch (m.id) {
    case msg::Move: klNextStep = pq::clock().timeMs(); break;
    case msg::Paint: klDrawFlip(); break;
    case msg::DisplayChange: klDrawMarkLost(); break;
    case msg::MouseMove:
        klInput.x = pq::pointX(m.lParam);
        klInput.y = pq::pointY(m.lParam);
        break;
    case msg::LButtonDown:
    case msg::LButtonDblClk: pressButton(klInput.leftHeld, klInput.leftDown, klInput.leftUp); break;
    case msg::LButtonUp: releaseButton(klInput.leftHeld, klInput.leftUp); break;
    case msg::RButtonDown:
    case msg::RButtonDblClk:
        pressButton(klInput.rightHeld, klInput.rightDown, klInput.rightUp);
        break;
    case msg::RButtonUp: releaseButton(klInput.rightHeld, klInput.rightUp); break;
    case msg::QueryNewPalette: realizePaletteOn8Bit(); break;
    case msg::PaletteChanged:
        // Our own realisation also announces a change; answering it would loop.
        if (m.wParam != reinterpret_cast<uintptr_t>(m.window)) realizePaletteOn8Bit();
        break;
    default: break;
    }
    return 1;
}
