// Decoding of pictures the game's own BMP reader refuses (other bit counts,
// other formats). The desktop installs a loader backed by the toolkit; with
// none installed every load answers "none".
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

namespace detail {
inline ImageLoader* installedImageLoader = nullptr;
}

// The installed loader, or null.
inline ImageLoader* imageLoader() { return detail::installedImageLoader; }
// Installs a loader for the whole process (not owned; null removes it).
inline void setImageLoader(ImageLoader* loader) { detail::installedImageLoader = loader; }

// The toolkit-backed loader of the desktop build (defined in pq_platform_qt,
// which the desktop programs link): resources under ":/" + name, then files.
// Lives for the process.
ImageLoader* desktopImageLoader();

}  // namespace pq
