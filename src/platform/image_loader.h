// Decoding of pictures the game's own BMP reader refuses (other bit counts,
// other formats). The desktop installs a loader backed by the toolkit
// (QtImageLoader); with none installed (NoImageLoader,
// platform/headless/no_image_loader.h) every load answers "none".
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// The process-wide loader, a platform service (services.h).
ImageLoader& imageLoader();
void setImageLoader(ImageLoader* backEnd);

}  // namespace pq
