// libFuzzer target: any bytes as a BMP file, read by the picture reader at
// every display depth and by the palette loader on an 8-bit display. A
// picture that is accepted has the header's size and, at 8 bits, the file's
// indices with the rows turned top-down.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "graphics/bmp_file.h"
#include "graphics/graphics_local.h"
#include "platform/display.h"
#include "platform/headless/headless_window.h"
#include "platform/temp_files.h"
#include "runtime/runtime.h"

namespace {

int32_t readSigned32(const uint8_t* p)
{
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                uint32_t{p[3]} << 24);
}

// At 8 bits a pixel is its colour index: row y of the picture is row
// height-1-y of the file.
void checkIndices(const pq::Surface& s, const uint8_t* data, size_t size)
{
    const size_t width = static_cast<size_t>(s.width());
    const size_t height = static_cast<size_t>(s.height());
    if (size < klBmpHeadSize + width * height) std::abort();
    for (size_t y = 0; y < height; ++y)
        if (std::memcmp(s.row(static_cast<int>(y)), data + klBmpHeadSize + (height - 1 - y) * width,
                        width) != 0)
            std::abort();
}

void readAtDepth(int bits, const std::string& path, const uint8_t* data, size_t size)
{
    pq::HeadlessWindow window;
    klGameWindow = &window;
    if (!pq::setDisplayBits(bits) || klDrawInit(8, 8, 8) != 1) std::abort();
    if (const auto surface = klDrawBMPToDirectDrawSurface(path.c_str())) {
        const int32_t height = readSigned32(data + 22);
        if (surface->width() != readSigned32(data + 18) ||
            surface->height() != (height < 0 ? -int64_t{height} : height))
            std::abort();
        if (bits == 8) checkIndices(*surface, data, size);
    }
    if (bits == 8) klDrawLoadPalette(path.c_str());
    klDrawRelease();
    klDrawResetProcess();
    klGameWindow = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path =
        pq::tempDirectory() + "fuzz-bmp-" + std::to_string(::getpid()) + ".bmp";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    for (int bits : {8, 16, 24, 32}) readAtDepth(bits, path, data, size);
    pq::setDisplayBits(0);
    return 0;
}
