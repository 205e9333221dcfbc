// Reading the head of an 8-bit BMP file: the 14-byte file header, the 40-byte
// information header and the full 256-entry colour table. Both the picture
// reader and the palette loader use it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/graphics.h"

inline constexpr size_t klBmpHeadSize = 14 + 40 + 256 * 4;  // pixel rows follow at 1078

struct klBmpHead {
    int32_t width = 0;
    int32_t height = 0;  // negative heights are taken as positive; rows are bottom-up
    uint16_t bitCount = 0;
    klBmpColour colours[256] = {};
};

// A regular file opened for reading; closed when it goes out of scope.
class klReadOnlyFile {
public:
    explicit klReadOnlyFile(const char* path);
    ~klReadOnlyFile();
    klReadOnlyFile(const klReadOnlyFile&) = delete;
    klReadOnlyFile& operator=(const klReadOnlyFile&) = delete;

    // False for a missing file, a directory or anything else not a regular file.
    bool isOpen() const { return fd_ >= 0; }
    int64_t size() const { return size_; }
    // Reads exactly `count` bytes; false on a short read or an error.
    bool readExact(void* out, size_t count);

private:
    int fd_ = -1;
    int64_t size_ = 0;
};

// Reads the head; false when the file is too short. The bit count is not checked.
bool klReadBmpHead(klReadOnlyFile& file, klBmpHead& head);
