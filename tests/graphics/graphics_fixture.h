// A fresh graphics process per test: no display, empty picture table, system
// palette at its start-up state, a headless game window, a chosen display
// depth and a temporary folder for BMP files written by the test.
#pragma once
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "bmp_writer.h"
#include "common/scratch_dir.h"
#include "diagnostics/diagnostics.h"
#include "graphics/graphics_local.h"
#include "platform/headless/headless_window.h"

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Display depth for this test: 8, 15, 16, 24 or 32.
    void useDepth(int bits);
    // klDrawInit(400, 300, 8), asserted to succeed.
    void initDisplay();
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string writeBmp(const std::string& name, const gfx::Bmp& bmp)
    {
        return gfx::writeBmp(path(name), bmp);
    }
    // Text of the last error box, or "" when none was shown.
    std::string lastBox() const { return window.boxes.empty() ? "" : window.boxes.back().text; }

    pq::HeadlessWindow window;
    std::optional<ScratchDir> scratch_;  // made per test, removed with its files
    std::string dir_;
};
