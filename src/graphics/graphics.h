// The graphics layer: the display (one 400 x 300 back surface presented into
// the game window), the picture table with its own 8-bit BMP reader, the
// palette on 8-bit displays and the two colour-keyed blitters. This is the only
// graphics header other subsystems include. Everything runs on the thread of
// the frame's message loop; nothing locks.
//
// Failures are returned as 0 (or none); fatal set-up failures go through
// klError first. Drawing never reports errors: a lost surface only marks the
// display lost, and the runtime rebuilds it (release, init, reload every
// object, reload the palette) 1500 ms later. The game window is the
// diagnostics' klGameWindow.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "diagnostics/diagnostics.h"
#include "platform/display.h"
#include "platform/image_loader.h"
#include "platform/surface.h"
#include "platform/system_palette.h"

// ---------------------------------------------------------------------------
// Display
// ---------------------------------------------------------------------------

// Size of the game area: presenting, clearing and the blitters' clipping use
// these numbers, whatever size klDrawInit gave the back surface.
inline constexpr int klAreaWidth = 400;
inline constexpr int klAreaHeight = 300;

// Bits per pixel of the display, measured at the end of klDrawInit.
extern uint8_t klDisplayBits;

// Display to be rebuilt 1500 ms after the mark; presenting is skipped
// meanwhile. The runtime's frame clock does the rebuild and clears both at
// every start.
extern int klDisplayLost;
extern uint32_t klDisplayLostTime;  // step-timer time of the mark while klDisplayLost

// Marks the display lost (once; a second mark does not move the rebuild time).
void klDrawMarkLost();

// Builds the display (releasing a previous one first). The first call also
// empties the object table and forgets the remembered palette name. 1 ready;
// 0 failed (after klError, except a later call whose primary surface fails,
// which is silent). `bits` is what the pictures are drawn for; not applied.
int klDrawInit(uint16_t width, uint16_t height, uint8_t bits);
// Releases every surface (object names and key colours stay). Always 1.
int klDrawRelease();
// Presents the back surface at the game window's client origin. 1 presented
// or skipped because the display is lost; 0 without back or primary surface.
int klDrawFlip();
// Fills the back surface with pixel value 0 (index 0 / black).
void klDrawClear();
// Blanks the game area before an error box is shown over it.
void klDrawFlushToGDI();

// The back surface every frame is composed into; null while there is none.
// For tests and the round runner's frame snapshots.
const pq::Surface* klDrawBackSurface();

// ---------------------------------------------------------------------------
// Bitmap objects
// ---------------------------------------------------------------------------

inline constexpr int klObjectCount = 256;       // entries 1..255 are handed out
inline constexpr size_t klObjectNameMax = 259;  // characters; longer names are refused

// Key colour of pictures made by the platform loader: magenta, red low byte.
inline constexpr uint32_t klMagenta = 0xFF00FF;
// "No colour": klDrawColorMatch then reads the pixel already at (0, 0).
inline constexpr uint32_t klColorInvalid = 0xFFFFFFFF;

// Result codes of the surface operations below.
inline constexpr int32_t klResultOk = 0;
inline constexpr int32_t klResultFail = static_cast<int32_t>(0x80004005);

struct klObject {
    std::unique_ptr<pq::Surface> surface;  // none while released or unreadable
    std::string name;                      // empty: the entry is free
    uint32_t keyColour = 0;                // 0 own reader; platform colour for the fallback
};

// The picture table. Entry 0 is never handed out; entries are never freed one
// by one; names and key colours survive klDrawRelease so entries can be reloaded.
extern klObject klObjectTable[klObjectCount];

// Loads a picture into the first free entry. Index 1..255; 0 after klError
// ("too long object name", "object table over flow", "can't read bitmap file").
int klLoadObject(const char* name);
// Replaces an entry's picture, keeping its key colour. 1; 0 after klError.
int klDrawSwapObject(const char* name, int index);
// Reloads an entry from its name unless the display is lost or the entry is free. Always 1.
int klDrawReloadObject(int index);

// The own reader for 8-bit BMP files: converts the indices to the display's
// depth, index 0 becoming pixel value 0. None for anything it can't read.
std::unique_ptr<pq::Surface> klDrawBMPToDirectDrawSurface(const char* fileName);
// The fallback: a picture decoded by the platform image loader, copied onto a
// surface of the display's format. Width and height 0: the picture's own size.
std::unique_ptr<pq::Surface> klDrawLoadBitmap(pq::Display* display, const char* name, int width,
                                              int height);
// Copies (and stretches) the bitmap's rectangle onto the whole surface.
// klResultOk; klResultFail when the surface or bitmap is missing.
int32_t klDrawCopyBitmap(pq::Surface* surface, const pq::Image* bitmap, int x, int y, int width,
                         int height);
// Sets the surface's source colour key to the pixel value of `colour`.
int32_t klDrawSetColorKey(pq::Surface* surface, uint32_t colour);
// The surface's pixel value for `colour` (klColorInvalid: the pixel at (0, 0));
// 0xFFFFFFFF when the surface can't be locked.
uint32_t klDrawColorMatch(pq::Surface* surface, uint32_t colour);

// ---------------------------------------------------------------------------
// Palette (8-bit displays)
// ---------------------------------------------------------------------------

// The game's palette; none until the first load on an 8-bit display.
extern std::unique_ptr<pq::LogicalPalette> klPalette;

// Remembers the name; on an 8-bit display reads the BMP's colour table (from
// "../" + name when the name itself can't be opened) and realises a palette
// made from it. 1 done or not 8-bit; 0 unreadable or not an 8-bit BMP.
// Names of any length are kept whole.
int klDrawLoadPalette(const char* fileName);
// Loads the remembered palette again, if any.
void klDrawReloadPalette();
// One entry of a BMP colour table, in file order.
struct klBmpColour {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t reserved;
};

// Makes klPalette: the system palette with entries 10..245 from the table.
void klDrawBuildPalette(const klBmpColour table[256]);
// Fills the system palette's free entries with black.
void klDrawResetSystemPalette();
// Makes klPalette the foreground palette, if it exists. The runtime calls it
// for the palette messages on 8-bit displays.
void klDrawRealizePalette();
// The remembered palette file name (empty: none).
const std::string& klDrawPaletteName();

// ---------------------------------------------------------------------------
// Blitters
// ---------------------------------------------------------------------------

// Colour-keyed copy of the object's source rectangle to (x, y), clipped by hand
// to the game area. Returns the platform's result (ignored by callers).
int klDrawObject(int x, int y, int index, int left, int top, int right, int bottom);
// Colour-keyed scaled copy into (x, y, x + width, y + height), squeezed into
// the game area (columns to 398, rows to 298); only a bottom clamp trims the source.
int klDrawObjectStretch(int x, int y, int index, int left, int top, int right, int bottom,
                        int width, int height);
// Confines both blitters' writes to the rectangle, each written pixel as the
// unconfined draw would write it; null lifts it. Lets a frame redraw only what
// changed.
void klDrawSetClip(const pq::Rect* clip);
