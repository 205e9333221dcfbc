/*
 * Keeps the simulated palette as two parallel arrays, the entries as given and the same colours
 * packed as 0xFFRRGGBB for presenting, and writes both only through set(), which also bumps the
 * version. reset() and the constructor put back the static colours and clear the rest, while
 * realize() overwrites only 10..245. nearestIndex() searches all 256 entries, static ones
 * included.
 */
#include "platform/system_palette.h"

#include <cstring>

namespace pq {

namespace {

// The 20 colours every 8-bit display reserves: 10 at the bottom, 10 at the top.
constexpr PaletteEntry kStaticLowColours[kStaticLow] = {
    {0, 0, 0, 0},     {128, 0, 0, 0},   {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0}, {0, 128, 128, 0}, {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
};
constexpr PaletteEntry kStaticHighColours[kPaletteSize - kStaticHigh] = {
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},
    {0, 255, 0, 0},     {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},
    {0, 255, 255, 0},   {255, 255, 255, 0},
};

// Expects an index in 0..255: anything below kStaticLow, negatives included, counts as static.
bool isStatic(int index) { return index < kStaticLow || index >= kStaticHigh; }

}  // namespace

PaletteEntry SystemPalette::staticColour(int index)
{
    // Indices 10..245 and any index outside 0..255 fall through to an all-zero entry.
    if (index >= 0 && index < kStaticLow) return kStaticLowColours[index];
    if (index >= kStaticHigh && index < kPaletteSize)
        return kStaticHighColours[index - kStaticHigh];
    return {};
}

void SystemPalette::set(int index, const PaletteEntry& e)
{
    // Incremented even when the new entry equals the old one, so a changed version means only that
    // an entry may differ.
    ++version_;
    entries_[index] = e;
    // For example red 255, green 128, blue 0 packs to 0xFFFF8000; the flags byte is not part of
    // the packed form.
    rgb_[index] = 0xFF000000u | (uint32_t(e.red) << 16) | (uint32_t(e.green) << 8) | e.blue;
}

void SystemPalette::reset()
{
    // Goes through set() for all 256 entries, so the packed form and the version stay in step with
    // the entries.
    for (int i = 0; i < kPaletteSize; ++i) set(i, isStatic(i) ? staticColour(i) : PaletteEntry{});
}

void SystemPalette::read(PaletteEntry out[kPaletteSize]) const
{
    std::memcpy(out, entries_, sizeof entries_);
}

void SystemPalette::realize(const LogicalPalette& palette)
{
    // The flags of the logical entries are copied along with the colours.
    for (int i = kStaticLow; i < kStaticHigh; ++i) set(i, palette.entries[i]);
}

int SystemPalette::nearestIndex(uint8_t red, uint8_t green, uint8_t blue) const
{
    int best = 0;
    // Larger than any real distance (at most 3 * 255 * 255 = 195075), so entry 0 always sets the
    // first best.
    int bestDistance = 1 << 30;
    for (int i = 0; i < kPaletteSize; ++i) {
        const int dr = entries_[i].red - red;
        const int dg = entries_[i].green - green;
        const int db = entries_[i].blue - blue;
        const int distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index when distances tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

SystemPalette& systemPalette()
{
    // Built on the first call, which runs the constructor and so reset().
    static SystemPalette palette;
    return palette;
}

}  // namespace pq
