// The picture table: loading, swapping and reloading entries by name.
#include <cstring>

#include "graphics/graphics_local.h"

// An entry counts as free while its name is empty; klLoadObject never hands out index 0, because
// its search for a free entry starts at 1.
klObject klObjectTable[klObjectCount];

namespace {

bool nameTooLong(const char* name) { return std::strlen(name) > klObjectNameMax; }

bool validIndex(int index) { return index >= 0 && index < klObjectCount; }

}  // namespace

int klLoadObject(const char* name)
{
    if (!name) name = "";
    if (nameTooLong(name)) return klError("klLoadObject", "too long object name");

    // Takes the lowest free entry from index 1 upward, so names freed by emptying them are reused
    // before higher entries.
    int index = 1;
    while (index < klObjectCount && !klObjectTable[index].name.empty()) ++index;
    if (index == klObjectCount) return klError("klLoadObject", "object table over flow");

    klObject& entry = klObjectTable[index];
    entry.name = name;
    // The first loader's surfaces are keyed on colour 0; only when it yields nothing is
    // klDrawLoadBitmap tried, whose surfaces are keyed on klMagenta, and keyColour records which
    // key the entry got.
    if ((entry.surface = klDrawBMPToDirectDrawSurface(name))) {
        entry.surface->setColorKey(0, 0);
        entry.keyColour = 0;
        return index;
    }
    if ((entry.surface = klDrawLoadBitmap(klDrawDisplay.device.get(), name, 0, 0))) {
        klDrawSetColorKey(entry.surface.get(), klMagenta);
        entry.keyColour = klMagenta;
        return index;
    }
    return klError("klLoadObject", "can't read bitmap file");
}

int klDrawSwapObject(const char* name, int index)
{
    if (!name) name = "";
    if (nameTooLong(name)) return klError("klDrawSwapObject", "too long object name");
    // An index outside 0..klObjectCount-1 returns 0 without going through klError.
    if (!validIndex(index)) return 0;

    klObject& entry = klObjectTable[index];
    klTrace("release\n");
    entry.surface.reset();
    klTrace("make filename\n");
    entry.name = name;
    // Saved before loading so that a surface from klDrawLoadBitmap gets back the key the entry had
    // before, e.g. klMagenta set by klLoadObject, while the first loader always resets it to 0.
    const uint32_t keyColour = entry.keyColour;

    klTrace("load %s\n", name);
    klTrace("reading %s %dbit\n", name, klDisplayBits);
    if ((entry.surface = klDrawBMPToDirectDrawSurface(name))) {
        entry.surface->setColorKey(0, 0);
        entry.keyColour = 0;
    } else if ((entry.surface = klDrawLoadBitmap(klDrawDisplay.device.get(), name, 0, 0))) {
        klDrawSetColorKey(entry.surface.get(), keyColour);
        entry.keyColour = keyColour;
    } else {
        klTrace("ddloadbitmap failed\n");
        return klError("klDrawSwapObject", "can't read bitmap file");
    }
    klTrace("ddswap complete %s\n", name);
    return 1;
}

int klDrawReloadObject(int index)
{
    // Returns 1 in every case: nothing is reloaded while klDisplayLost is set or for an invalid or
    // unnamed entry, and a failed swap is not passed on.
    if (klDisplayLost || !validIndex(index) || klObjectTable[index].name.empty()) return 1;
    const std::string name = klObjectTable[index].name;  // swap overwrites the entry's copy
    klTrace("read %d:%s\n", index, name.c_str());
    klDrawSwapObject(name.c_str(), index);
    return 1;
}
