// The default image loader: no decoder at all, so every picture the game's
// own BMP reader refuses stays unloaded.
#pragma once
#include "platform/image_loader.h"

namespace pq {

class NoImageLoader final : public ImageLoader {
public:
    std::unique_ptr<Image> load(const std::string&, int, int) override { return nullptr; }
};

}  // namespace pq
