// Runs `porotta-tool round` as a separate process in a scratch folder and
// reads back what it wrote; decodes its PNG frames and the shipped atlas so
// pictures can be compared pixel by pixel.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace roundtest {

inline std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class RoundToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tool = std::getenv("PQ_TOOL");
        ASSERT_NE(nullptr, tool) << "PQ_TOOL names the porotta-tool binary";
        tool_ = tool;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("pq-round-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path path(const std::string& name) const { return dir_ / name; }

    // Writes the script and runs the tool on it with the given options.
    // `prefix` goes before the tool on the command line: variables set for
    // the tool only ("NAME=VALUE ..."), or a program that runs it ("prlimit
    // ...", "timeout ...").
    ToolRun run(const std::string& script, const std::string& options = "",
                const std::string& prefix = "")
    {
        std::ofstream(path("script.txt"), std::ios::binary) << script;
        return runInScratch(prefix + " '" + tool_ + "' round " + options + " script.txt");
    }

    // Runs a shell command line in the scratch folder, its output and errors
    // caught in out.txt and err.txt there.
    ToolRun runInScratch(const std::string& commandLine)
    {
        const std::string command =
            "cd '" + dir_.string() + "' && " + commandLine + " >out.txt 2>err.txt";
        ToolRun r;
        const int status = std::system(command.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readFile(path("out.txt"));
        r.err = readFile(path("err.txt"));
        return r;
    }

    std::string tool_;
    std::filesystem::path dir_;
};

// Reads a FIFO from before the tool starts, so the tool finds a reader
// whenever it opens it, until the writer closes it.
class FifoReader {
public:
    explicit FifoReader(const std::filesystem::path& fifo)
        : fifo_(fifo), fd_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {
        thread_ = std::thread([this] { readToTheEnd(); });
    }
    ~FifoReader()
    {
        if (thread_.joinable()) text();
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // What was read; call once the tool has ended. A writer of our own comes
    // and goes first, so the reader sees the end even if the tool never
    // opened the FIFO.
    std::string text()
    {
        const int writer = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) ::close(writer);
        thread_.join();
        ::close(fd_);
        return text_;
    }

private:
    void readToTheEnd()
    {
        pollfd p{fd_, POLLIN, 0};
        char buffer[4096];
        while (fd_ >= 0) {
            if (::poll(&p, 1, -1) < 0 && errno != EINTR) return;
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) text_.append(buffer, static_cast<size_t>(n));
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return;
        }
    }

    std::filesystem::path fifo_;
    int fd_ = -1;
    std::string text_;
    std::thread thread_;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB
    uint32_t at(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

inline uint32_t bigEndian(const std::string& s, size_t at)
{
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
    return v;
}

// Decodes the runner's PNGs: RGB, filter 0, stored deflate blocks.
inline Picture decodePng(const std::string& png)
{
    Picture p;
    std::string idat;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = bigEndian(png, at);
        const std::string type = png.substr(at + 4, 4);
        if (type == "IHDR") {
            p.width = static_cast<int>(bigEndian(png, at + 8));
            p.height = static_cast<int>(bigEndian(png, at + 12));
        } else if (type == "IDAT") {
            idat += png.substr(at + 8, length);
        }
        at += 12 + length;
    }
    std::string raw;
    for (size_t at = 2; at + 5 <= idat.size();) {
        const bool last = idat[at] & 1;
        const size_t n =
            static_cast<uint8_t>(idat[at + 1]) | (static_cast<uint8_t>(idat[at + 2]) << 8);
        raw += idat.substr(at + 5, n);
        at += 5 + n;
        if (last) break;
    }
    const size_t stride = static_cast<size_t>(p.width) * 3 + 1;
    if (raw.size() < stride * static_cast<size_t>(p.height)) return Picture{};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const size_t o = static_cast<size_t>(y) * stride + 1 + static_cast<size_t>(x) * 3;
            p.pixels.push_back((static_cast<uint32_t>(static_cast<uint8_t>(raw[o])) << 16) |
                               (static_cast<uint32_t>(static_cast<uint8_t>(raw[o + 1])) << 8) |
                               static_cast<uint8_t>(raw[o + 2]));
        }
    return p;
}

// The shipped atlas: 8-bit BMP, bottom-up rows of exactly its width.
struct Atlas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;
    uint32_t colours[256] = {};

    static Atlas load()
    {
        Atlas a;
        const char* root = std::getenv("PQ_TEST_SOURCE_DIR");
        const std::string bmp =
            readFile(std::filesystem::path(root ? root : ".") / "resources/pack/all.bmp");
        if (bmp.size() < 1078) return a;
        auto le32 = [&](size_t at) {
            return static_cast<uint32_t>(static_cast<uint8_t>(bmp[at])) |
                   static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 1])) << 8 |
                   static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 2])) << 16 |
                   static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 3])) << 24;
        };
        a.width = static_cast<int>(le32(18));
        a.height = static_cast<int>(le32(22));
        for (int i = 0; i < 256; ++i)
            a.colours[i] = le32(54 + 4 * static_cast<size_t>(i)) & 0xFFFFFF;
        a.indices.resize(static_cast<size_t>(a.width) * static_cast<size_t>(a.height));
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                a.indices[static_cast<size_t>(y) * a.width + x] = static_cast<uint8_t>(
                    bmp[1078 + static_cast<size_t>(a.height - 1 - y) * a.width + x]);
        return a;
    }
    int index(int x, int y) const { return indices[static_cast<size_t>(y) * width + x]; }
    uint32_t colour(int x, int y) const { return colours[index(x, y)]; }
};

}  // namespace roundtest
