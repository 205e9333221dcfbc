/*
 * Runs Xvfb as a child process, learns which display number the server picked, and decodes the
 * server's screen-memory file into a QImage. The constructor gives the server a pipe as descriptor
 * 3 for -displayfd and reads the number back. name() therefore stays empty when the server did not
 * start or did not report. stop() and the destructor end the child through stopProcess. screen()
 * rereads the file on each call through readScreenFile, which accepts only 32-bit pixels with the
 * masks 0xFF0000, 0xFF00 and 0xFF.
 */
#include "common/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "common/processes.h"

namespace {

using namespace std::chrono_literals;

// The fields of the screen file's header that this reader needs: 32-bit
// words, most significant byte first.
enum XwdField : size_t {
    // Each value is a word index; its byte offset is four times it, so kBytesPerLine sits at bytes
    // 48 to 51.
    kHeaderSize = 0,
    kWidth = 4,
    kHeight = 5,
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kRedMask = 14,
    kGreenMask = 15,
    kBlueMask = 16,
    kColourCount = 19,
    kFieldCount = 25,
};
// The colour map follows the header, and the pixels come after all of its entries.
constexpr size_t kColourEntryBytes = 12;

uint32_t bigEndianWord(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
           uint32_t{bytes[at + 2]} << 8 | uint32_t{bytes[at + 3]};
}

// An XWD picture of 32-bit 0x00RRGGBB pixels, as Xvfb keeps its screen.
QImage readScreenFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // A file shorter than the 25 header words gives a null image.
    if (bytes.size() < kFieldCount * 4) return {};
    std::array<uint32_t, kFieldCount> h{};
    for (size_t i = 0; i < kFieldCount; ++i) h[i] = bigEndianWord(bytes, i * 4);
    const bool leastFirst = h[kByteOrder] == 0;
    if (h[kBitsPerPixel] != 32 || h[kRedMask] != 0xFF0000 || h[kGreenMask] != 0xFF00 ||
        h[kBlueMask] != 0xFF || h[kWidth] == 0 || h[kWidth] > 16384 || h[kHeight] > 16384 ||
        h[kBytesPerLine] < h[kWidth] * 4)
        return {};
    // For example, a 100-byte header with 256 colours puts the pixels at 100 + 256 * 12 = 3172.
    const size_t start = size_t{h[kHeaderSize]} + size_t{h[kColourCount]} * kColourEntryBytes;
    // Rows are bytesPerLine apart, which can exceed width * 4 when rows are padded, and the file
    // must hold every row.
    if (bytes.size() < start + size_t{h[kBytesPerLine]} * h[kHeight]) return {};
    QImage image(static_cast<int>(h[kWidth]), static_cast<int>(h[kHeight]), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* row = bytes.data() + start + size_t{h[kBytesPerLine]} * size_t(y);
        auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const uint8_t* p = row + size_t(x) * 4;
            // Only three bytes carry colour, and the fourth is skipped in either order. Read
            // least-first, the bytes 0x33 0x22 0x11 0x00 give 0x112233.
            const uint32_t pixel =
                leastFirst ? uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16
                           : uint32_t{p[3]} | uint32_t{p[2]} << 8 | uint32_t{p[1]} << 16;
            // The top byte is set to 0xFF for Format_RGB32.
            out[x] = 0xFF000000u | pixel;
        }
    }
    return image;
}

}  // namespace

VirtualDisplay::VirtualDisplay(const std::filesystem::path& screenFolder, QSize size,
                               const std::vector<std::string>& serverOptions)
{
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 3 in the child is the write end, matching "-displayfd 3"; the server's error
    // output goes to /dev/null.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // -noreset: a server that resets when its last client leaves refuses the
    // next program that connects during the reset.
    const std::string screen =
        std::to_string(size.width()) + "x" + std::to_string(size.height()) + "x24";
    std::vector<std::string> args{"Xvfb", "-displayfd", "3", "-noreset", "-nolisten",
                                  "tcp",  "-screen",    "0", screen};
    if (!screenFolder.empty()) {
        args.insert(args.end(), {"-fbdir", screenFolder.string()});
        screenFile_ = screenFolder / "Xvfb_screen0";
    }
    args.insert(args.end(), serverOptions.begin(), serverOptions.end());
    // The parent's write end is closed right after the spawn. A server that exits without writing
    // then gives end of file instead of a wait for the full timeout.
    pid_ = spawn(args, {}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The server writes the number, then a line end: the pipe stays open
    // until both arrived, or the server dies of the broken pipe.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    // Bytes are read one at a time, waiting up to 10 seconds for each, up to 16 digits. A timeout,
    // end of file, a failed spawn or too many digits leaves c without a line end, and name_ stays
    // empty.
    while (pid_ > 0 && number.size() < 16 && ::poll(&p, 1, 10000) == 1 &&
           ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    if (c == '\n' && !number.empty())
        name_ = std::string(":").append(
            std::to_string(std::atoi(number.c_str())));  // -Wrestrict at -O3
    ::close(fds[0]);
}

VirtualDisplay::~VirtualDisplay() { stop(); }

void VirtualDisplay::stop()
{
    stopProcess(pid_);
    // stopProcess skips -1, so a second stop(), or a stop() after a failed start, does nothing.
    pid_ = -1;
}

QImage VirtualDisplay::screen() const
{
    return screenFile_.empty() ? QImage() : readScreenFile(screenFile_);
}
