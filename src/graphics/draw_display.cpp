// The display: device, primary surface with its clipper, and the back surface.
#include "graphics/graphics_local.h"
#include "platform/clock.h"

uint8_t klDisplayBits = 0;
int klDisplayLost = 0;
uint32_t klDisplayLostTime = 0;
klDrawProcessState klDrawProcess;
klDrawDisplayState klDrawDisplay;

namespace {

int initFailure(const char* message) { return klError("klDrawInit", message); }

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

    klDrawDisplay.device = pq::Display::open();
    pq::Display* device = klDrawDisplay.device.get();
    if (!device) return initFailure("can't use DirectDraw");
    if (!device->cooperate(klGameWindow)) return initFailure("can't set cooperative level");
    if (!device->createPrimary()) {
        // A re-initialisation stays silent: the display comes back with the
        // next display change instead of closing a running game.
        if (!klDrawProcess.initialised) return initFailure("can't create front surface");
        return 0;
    }
    if (!device->createClipper()) return initFailure("create clipping failed");
    if (!device->setClipWindow(klGameWindow)) return initFailure("get clip location failed");
    if (!device->attachClipper()) return initFailure("set clipping failed");

    klDrawDisplay.back = device->createSurface(width, height);
    if (!klDrawDisplay.back) return initFailure("can't create back surface");

    klDisplayBits = static_cast<uint8_t>(pq::displayBitsPerPixel());
    klDrawClear();
    klDrawProcess.initialised = true;
    return 1;
}

int klDrawRelease()
{
    for (klObject& entry : klObjectTable) entry.surface.reset();
    klDrawDisplay.back.reset();
    if (klDrawDisplay.device) {
        klDrawDisplay.device->releaseClipper();
        klDrawDisplay.device->releasePrimary();
    }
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
