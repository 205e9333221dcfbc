// The simulated system palette of an 8-bit display: 256 entries of which 0-9
// and 246-255 always hold the 20 standard static colours, while 10-245 belong
// to whichever logical palette was last realised in the foreground. Presenting
// an 8-bit surface shows each index with the entry's colour here.
#pragma once
#include <cstdint>

namespace pq {

// Flag of an entry that must get a slot of its own rather than share an
// existing entry of the same colour.
inline constexpr uint8_t kPaletteNoCollapse = 0x04;

struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
};

inline constexpr int kPaletteSize = 256;
inline constexpr int kStaticLow = 10;    // entries 0..9 are static
inline constexpr int kStaticHigh = 246;  // entries 246..255 are static

// A palette made by a program (version 0x300, 256 entries).
struct LogicalPalette {
    uint16_t version = 0x300;
    PaletteEntry entries[kPaletteSize];
};

class SystemPalette {
public:
    SystemPalette() { reset(); }

    // Back to the start-up state: static colours, the free entries black.
    void reset();

    PaletteEntry entry(int index) const { return entries_[index & 0xFF]; }
    // Copies all 256 entries (GetSystemPaletteEntries).
    void read(PaletteEntry out[kPaletteSize]) const;

    // Realises a logical palette in the foreground: its entries 10..245 take
    // the free system entries at the same indices; the static ones stay.
    void realize(const LogicalPalette& palette);

    // Entry as 0xFFRRGGBB, what presenting shows for that index.
    uint32_t rgb(int index) const { return rgb_[index & 0xFF]; }
    // Index whose colour is nearest to red, green, blue (first one on ties).
    int nearestIndex(uint8_t red, uint8_t green, uint8_t blue) const;

    // Changes whenever an entry may have changed, so a presenter can tell
    // that 8-bit pictures it converted earlier would now look different.
    uint64_t version() const { return version_; }

    // The standard static colour of entry 0..9 or 246..255.
    static PaletteEntry staticColour(int index);

private:
    void set(int index, const PaletteEntry& e);

    PaletteEntry entries_[kPaletteSize];
    uint32_t rgb_[kPaletteSize];
    uint64_t version_ = 0;
};

// The process-wide system palette.
SystemPalette& systemPalette();

}  // namespace pq
