// A minimal PNG encoder for the runner's frame snapshots: 8-bit RGB, no
// interlace, the image data in stored (uncompressed) deflate blocks. Needs no
// library and gives the same bytes for the same picture every time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// `pixels` holds width x height values 0x??RRGGBB, row by row.
std::string encodePng(const std::vector<uint32_t>& pixels, int width, int height);
