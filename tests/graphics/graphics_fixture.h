// A fresh graphics process per test: no display, empty picture table, system
// palette at its start-up state, a headless game window, a chosen display
// depth and a temporary folder for BMP files written by the test.
#pragma once
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/graphics_local.h"
#include "platform/headless/headless_window.h"
#include "runtime/runtime.h"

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

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Display depth for this test: 8, 15, 16, 24 or 32.
    void useDepth(int bits);
    // klDrawInit(400, 300, 8), asserted to succeed.
    void initDisplay();
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string writeBmp(const std::string& name, const gfx::Bmp& bmp) { return gfx::writeBmp(path(name), bmp); }
    // Text of the last error box, or "" when none was shown.
    std::string lastBox() const { return window.boxes.empty() ? "" : window.boxes.back().text; }

    pq::HeadlessWindow window;
    std::string dir_;
};
