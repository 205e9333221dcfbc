// The display the game draws on: its depth, and the device that owns the
// visible (primary) surface. The game keeps the desktop's mode; the depth is
// 32 bits unless the program was started with `--display-bits 8|15|16|24|32`
// or PQ_DISPLAY_BITS names one (15 is 16 bits with 5-5-5 masks), so every
// conversion path and the 8-bit palette path can be run for real.
//
// The device is headless: presenting hands the back surface to the game
// window. Its set-up steps can be made to fail for tests (DisplayFaults).
#pragma once
#include <memory>
#include <string>

#include "platform/surface.h"

namespace pq {

class GameWindow;

// Pixel format of the display (8, 16 with 5-6-5 or 5-5-5 masks, 24, 32).
PixelFormat displayFormat();
// Bits per pixel as the display reports it: 8, 16, 24 or 32.
int displayBitsPerPixel();

// Overrides the depth (8, 15, 16, 24 or 32); 0 goes back to the environment
// and the default. False (nothing changed) for any other value.
bool setDisplayBits(int bits);

// Finds `--display-bits N` or `--display-bits=N` in the arguments, applies it
// and removes it from argv (argc shrinks). False with `error` set when the
// value is missing or not one of the five depths; the arguments then stay.
bool parseDisplayBitsOption(int& argc, char** argv, std::string& error);

// Set-up steps that tests can make fail; all false in a normal run.
class DisplayFaults {
public:
    bool open = false;           // the device itself
    bool cooperate = false;      // sharing the display with the game window
    bool primary = false;        // the visible surface
    bool clipper = false;        // making the clipper
    bool clipWindow = false;     // binding the clipper to the game window
    bool attachClipper = false;  // attaching the clipper to the primary surface
    bool surface = false;        // off-screen surfaces
    bool present = false;        // every present fails
};

// The faults in force, a platform service (services.h); none until a test
// installs or changes them.
DisplayFaults& displayFaults();
void setDisplayFaults(DisplayFaults* backEnd);

// The steps of opening the display, in the order Display::open takes them.
enum class DisplayStep {
    None,           // every step succeeded
    Device,         // the device itself
    Cooperate,      // sharing the display with the game window
    Primary,        // the visible surface
    Clipper,        // making the clipper
    ClipWindow,     // binding the clipper to the game window
    AttachClipper,  // attaching the clipper to the primary surface
    BackSurface,    // the off-screen surface frames are composed in
};

class Display;

// What Display::open reached. The device is kept whenever it could be had,
// even when a later step failed: it still makes off-screen surfaces, and a
// present answers false until the display is opened again.
struct DisplayOpening {
    std::unique_ptr<Display> device;  // null only when the Device step failed
    std::unique_ptr<Surface> back;    // null unless every step succeeded
    DisplayStep failed = DisplayStep::None;
};

class Display {
public:
    // Takes the steps in order, each of which DisplayFaults can make fail,
    // and stops at the first that fails. The back surface is width x height
    // in the display's format. No window is needed yet: presenting into a
    // missing window fails later, which marks the display lost rather than
    // stopping the set-up.
    static DisplayOpening open(int width, int height);

    bool hasPrimary() const { return primary_; }

    // Off-screen surface in the display's format; none on failure.
    std::unique_ptr<Surface> createSurface(int width, int height);

    // Shows the back surface in the window's client area (the window clips it
    // to what is visible), handing on what was written since the last present.
    // False when there is no primary surface or window, or the window refused
    // the picture.
    bool present(GameWindow* window, Surface& back);

private:
    Display() = default;

    bool primary_ = false;
};

}  // namespace pq
