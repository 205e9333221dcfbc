/*
 * Opens a file by descriptor and parses the head of a BMP from it. The constructor keeps the
 * descriptor only for a regular file and records its size. readExact is then called first by
 * klReadBmpHead for the fixed-size head, and later by callers for the pixel rows.
 */
#include "graphics/bmp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {

// Assembles little-endian bytes: 0x90 0x01 0x00 0x00 gives 400.
int32_t readLe32(const uint8_t* p)
{
    return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                                (uint32_t(p[3]) << 24));
}

uint16_t readLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

klReadOnlyFile::klReadOnlyFile(const char* path)
{
    if (!path) return;
    // Non-blocking, so that a FIFO is refused below instead of waiting for a
    // writer; reads of a regular file are not affected by the flag.
    fd_ = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return;
    struct stat st {};
    // Anything but a regular file is closed and fd_ reset, so isOpen reports false.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    size_ = st.st_size;
}

klReadOnlyFile::~klReadOnlyFile()
{
    if (fd_ >= 0) ::close(fd_);
}

bool klReadOnlyFile::readExact(void* out, size_t count)
{
    auto* p = static_cast<uint8_t*>(out);
    while (count > 0 && fd_ >= 0) {
        const ssize_t n = ::read(fd_, p, count);
        // An interrupted read is retried; end of file (0) fails the read.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        count -= static_cast<size_t>(n);
    }
    return count == 0;
}

bool klReadBmpHead(klReadOnlyFile& file, klBmpHead& head)
{
    uint8_t raw[klBmpHeadSize];
    if (!file.readExact(raw, sizeof raw)) return false;
    head.width = readLe32(raw + 18);
    head.height = readLe32(raw + 22);
    head.bitCount = readLe16(raw + 28);
    // The colour table follows the 14- and 40-byte headers at offset 54, four bytes per entry.
    for (int i = 0; i < 256; ++i) {
        const uint8_t* e = raw + 54 + 4 * i;
        head.colours[i] = {e[0], e[1], e[2], e[3]};
    }
    return true;
}
