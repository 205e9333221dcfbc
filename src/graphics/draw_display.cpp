// The display: device, primary surface with its clipper, and the back surface.
#include <utility>

#include "graphics/graphics_local.h"
#include "platform/clock.h"

uint8_t klDisplayBits = 0;
int klDisplayLost = 0;
uint32_t klDisplayLostTime = 0;
klDrawProcessState klDrawProcess;
klDrawDisplayState klDrawDisplay;

namespace {

// What klDrawInit reports for each display step that fails.
struct StepMessage {
    pq::DisplayStep step;
    const char* text;
};
constexpr StepMessage kStepMessages[] = {
    {pq::DisplayStep::Device, "can't use DirectDraw"},
    {pq::DisplayStep::Cooperate, "can't set cooperative level"},
    {pq::DisplayStep::Primary, "can't create front surface"},
    {pq::DisplayStep::Clipper, "create clipping failed"},
    {pq::DisplayStep::ClipWindow, "get clip location failed"},
    {pq::DisplayStep::AttachClipper, "set clipping failed"},
    {pq::DisplayStep::BackSurface, "can't create back surface"},
};

int initFailure(pq::DisplayStep step)
{
    for (const StepMessage& m : kStepMessages)
        if (m.step == step) return klError("klDrawInit", m.text);
    return 0;
}

void emptyObjectTable()
{
    for (klObject& entry : klObjectTable) {
        entry.surface.reset();
        entry.name.clear();
        entry.keyColour = 0;
    }
}

}  // namespace

int klDrawInit(uint16_t width, uint16_t height, uint8_t /*bits: the desktop's mode is kept*/)
{
    klErrorHook.blankGameArea = klDrawFlushToGDI;
    if (klDrawDisplay.device) klDrawRelease();
    if (!klDrawProcess.initialised) {
        emptyObjectTable();
        klDrawProcess.paletteName.clear();
    }

    pq::DisplayOpening opening = pq::Display::open(width, height);
    klDrawDisplay.device = std::move(opening.device);
    klDrawDisplay.back = std::move(opening.back);
    // A re-initialisation without a front surface stays silent: the display
    // comes back with the next display change instead of closing a running
    // game.
    if (opening.failed == pq::DisplayStep::Primary && klDrawProcess.initialised) return 0;
    if (opening.failed != pq::DisplayStep::None) return initFailure(opening.failed);

    klDisplayBits = static_cast<uint8_t>(pq::displayBitsPerPixel());
    klDrawClear();
    klDrawProcess.initialised = true;
    return 1;
}

int klDrawRelease()
{
    for (klObject& entry : klObjectTable) entry.surface.reset();
    klDrawDisplay.back.reset();
    klDrawDisplay.device.reset();
    return 1;
}

int klDrawFlip()
{
    if (klDisplayLost) return 1;
    pq::Display* device = klDrawDisplay.device.get();
    if (!klDrawDisplay.back || !device || !device->hasPrimary()) return 0;
    // The window places the picture at its client origin and clips it to
    // what is visible; any failure means the display has to be rebuilt.
    if (!device->present(klGameWindow, *klDrawDisplay.back)) klDrawMarkLost();
    return 1;
}

void klDrawMarkLost()
{
    if (klDisplayLost) return;
    klDisplayLost = 1;
    klDisplayLostTime = pq::clock().timeMs();
}

void klDrawClear()
{
    if (klDrawDisplay.back) klDrawDisplay.back->fill({0, 0, klAreaWidth, klAreaHeight}, 0);
}

void klDrawFlushToGDI()
{
    klDrawClear();
    klDrawFlip();
    klDrawClear();
    klDrawFlip();
}

const pq::Surface* klDrawBackSurface() { return klDrawDisplay.back.get(); }

void klDrawResetProcess()
{
    klDrawRelease();
    emptyObjectTable();
    klPalette.reset();
    klDrawProcess = {};
    klDisplayBits = 0;
}
