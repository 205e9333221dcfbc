#include "platform/blow_up.h"

#include <algorithm>
#include <cstring>

namespace pq {

namespace {

// The factor known when compiled: the copies per pixel unroll and vectorise.
template<int Factor> void widenRowBy(const uint32_t* in, int width, uint32_t* out)
{
    for (int x = 0; x < width; ++x, out += Factor)
        for (int i = 0; i < Factor; ++i) out[i] = in[x];
}

void widenRow(const uint32_t* in, int width, int factor, uint32_t* out)
{
    switch (factor) {
    case 1: std::memcpy(out, in, size_t(width) * sizeof(uint32_t)); return;
    case 2: widenRowBy<2>(in, width, out); return;
    case 3: widenRowBy<3>(in, width, out); return;
    default:
        for (int x = 0; x < width; ++x, out += factor) std::fill_n(out, factor, in[x]);
    }
}

}  // namespace

void blowUp(const PixelRows& picture, const Rect& area, int factor, int firstRow, int rowCount,
            uint32_t* out, size_t outStride)
{
    const int width = area.right - area.left;
    const size_t rowBytes = size_t(width) * size_t(factor) * sizeof(uint32_t);
    const uint32_t* widened = nullptr;  // the last row written, while it shows the same picture row
    int widenedSource = -1;
    for (int row = firstRow; row < firstRow + rowCount; ++row, out += outStride) {
        const int source = area.top + row / factor;
        if (source == widenedSource) {
            std::memcpy(out, widened, rowBytes);  // a copy is cheaper than widening again
        } else {
            widenRow(picture.pixels + size_t(source) * picture.stride + size_t(area.left), width,
                     factor, out);
            widenedSource = source;
        }
        widened = out;
    }
}

}  // namespace pq
