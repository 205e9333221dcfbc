#pragma once
// The atlas colour table: named ramps read from resources/art/palette.txt,
// placed at indices 10 to 245, and the nearest-colour search that turns drawn
// pixels into those indices.

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace atlasgen {

constexpr int kTransparentIndex = 0;
constexpr int kFirstArtIndex = 10;
constexpr int kLastArtIndex = 245;

class Palette {
public:
    // Reads the ramp file; returns false and fills `error` when it is malformed
    // or asks for more than the 236 free entries.
    bool load(const QString& path, QString* error);

    // Colour `step` of ramp `name`; a negative step counts from the light end
    // (-1 is the lightest). Unknown ramps or steps are a programming error and
    // abort, so a typo never silently draws the wrong colour.
    QColor c(const char* name, int step) const;
    // The ramp colour nearest to position t (0 darkest, 1 lightest).
    QColor at(const char* name, double t) const;

    // Index 10..245 of the colour closest to `rgb` (0xRRGGBB).
    int nearest(uint32_t rgb);

    // All 256 table entries as 0xRRGGBB: 0 is the transparent key colour,
    // 1 black, unused entries black.
    const std::array<uint32_t, 256>& table() const { return table_; }

private:
    struct Ramp {
        int first = 0;
        int count = 0;
    };
    const Ramp& ramp(const char* name) const;

    std::array<uint32_t, 256> table_{};
    std::map<QString, Ramp> ramps_;
    int used_ = 0;
    std::unordered_map<uint32_t, int> cache_;
};

}  // namespace atlasgen
