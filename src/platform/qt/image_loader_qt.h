// Picture decoding for the desktop build, by the toolkit's image reader:
// the program's resources under ":/" + name first, then files.
#pragma once
#include "platform/image_loader.h"

namespace pq {

class QtImageLoader final : public ImageLoader {
public:
    std::unique_ptr<Image> load(const std::string& name, int width, int height) override;
};

}  // namespace pq
