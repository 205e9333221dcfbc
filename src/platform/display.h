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

class Display {
public:
    // None when the device can't be had.
    static std::unique_ptr<Display> open();

    bool cooperate(GameWindow* window);
    bool createPrimary();
    bool createClipper();
    bool setClipWindow(GameWindow* window);
    bool attachClipper();
    bool hasPrimary() const { return primary_; }

    void releasePrimary() { primary_ = false; }
    void releaseClipper() { clipper_ = clipperBound_ = clipperAttached_ = false; }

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
    bool clipper_ = false;
    bool clipperBound_ = false;
    bool clipperAttached_ = false;
};

}  // namespace pq
