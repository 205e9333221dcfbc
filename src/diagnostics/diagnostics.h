// Diagnostics of the game core: the fatal set-up error box and the trace
// lines, with the one thing every layer of the core shares, the game window.
// Graphics and sound report through this header; the runtime includes it in
// runtime.h. Everything runs on the thread of the frame's message loop.
#pragma once

#include "platform/game_window.h"

// The host's window(), taken by the game module at start; error boxes are
// shown over it and the display presents into it. Null before start.
extern pq::GameWindow* klGameWindow;

// What klError does besides its box, installed by the layers above this one
// (it can't call them): graphics blanks the game area before the box, a host
// quits the program after it. An unset hook is skipped.
struct klErrorHooks {
    void (*blankGameArea)() = nullptr;
    void (*quitProgram)() = nullptr;
};
extern klErrorHooks klErrorHook;

// Fatal set-up failure: shows "<routine> : <message>" (cut to 255 bytes) in a
// box captioned "Error" over the game window, posts it Close, asks the host
// to quit. Returns 0 so callers can return it as their own failure.
int klError(const char* routine, const char* message);

// printf-style line (cut to 1023 bytes) to stderr when PQ_TRACE is set in the
// environment; returns the formatted length.
int klTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
