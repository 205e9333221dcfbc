// State and helpers shared by the graphics sources; other subsystems include
// graphics.h only. Tests include this to start from a fresh process state.
#pragma once
#include <memory>
#include <string>

#include "graphics/graphics.h"

// Lives for the whole process; never wiped (only tests put it back).
struct klDrawProcessState {
    bool initialised = false;  // set by the first successful klDrawInit
    std::string paletteName;   // remembered by klDrawLoadPalette; emptied by the first init
};

// Lives from klDrawInit to klDrawRelease; wiped by klDrawRelease.
struct klDrawDisplayState {
    std::unique_ptr<pq::Display> device;
    std::unique_ptr<pq::Surface> back;
};

extern klDrawProcessState klDrawProcess;
extern klDrawDisplayState klDrawDisplay;

// Back to the state of a freshly started process: no display, empty object
// table, no palette, not initialised. For tests.
void klDrawResetProcess();
