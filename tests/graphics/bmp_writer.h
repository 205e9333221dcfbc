// Writes 8-bit BMP files for tests and benchmarks, including broken ones.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/graphics.h"

namespace gfx {

// An 8-bit BMP as the test wants it on disk. `rows` are top-down, |height|
// rows of `width` indices; the writer stores them bottom-up.
struct Bmp {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 8;
    std::vector<klBmpColour> colours = std::vector<klBmpColour>(256, klBmpColour{0, 0, 0, 0});
    std::vector<uint8_t> rows;
    size_t cutTo = SIZE_MAX;  // keep only this many bytes of the file
};

// Writes the file and returns its path.
std::string writeBmp(const std::string& path, const Bmp& bmp);

// A w x h picture whose pixels are all `index`, colour table entry i = (i, i, i).
Bmp plainBmp(int w, int h, uint8_t index);

}  // namespace gfx
