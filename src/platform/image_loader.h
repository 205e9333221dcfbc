// Decoding of pictures the game's own BMP reader refuses (other bit counts,
// other formats): the platform service pq::imageLoader() (services.h). The
// desktop installs a loader backed by the toolkit (QtImageLoader); with none
// installed every load answers "none".
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"

namespace pq {

// A decoded picture: rows top-down, pixels 0x00RRGGBB.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class ImageLoader {
public:
    virtual ~ImageLoader() = default;
    // Loads the program's own picture resource of that name, else the file.
    // Width and height 0 keep the picture's size; others scale it. None on failure.
    virtual std::unique_ptr<Image> load(const std::string& name, int width, int height) = 0;
};

// The default back end: no decoder at all.
class NoImageLoader final : public ImageLoader {
public:
    std::unique_ptr<Image> load(const std::string&, int, int) override { return nullptr; }
};

}  // namespace pq
