// The real game module on a virtual clock with a headless window, a host
// that keeps the run state, and a synthetic atlas whose regions each have a
// palette index of their own, so every picture can be told apart on screen.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless/headless_window.h"
#include "platform/system_palette.h"

namespace gametest {

// The lowest region ends at y 1432 and the widest region spans x 0 to 400, so these sizes just fit
// them all.
inline constexpr int kAtlasWidth = 400;
inline constexpr int kAtlasHeight = 1432;

// The colour the synthetic atlas gives palette index i (10..245).
inline uint32_t atlasColour(int i)
{
    // Alpha is 0xFF, red is i, green is 255 − i and blue is (i × 7) & 0xFF; index 10 gives
    // 0xFF0AF546. Red alone already differs for each index.
    return 0xFF000000u | (static_cast<uint32_t>(i) << 16) | (static_cast<uint32_t>(255 - i) << 8) |
           static_cast<uint32_t>((i * 7) & 0xFF);
}

// 8-bit BMP of the atlas size: index 0 (transparent) everywhere but the
// regions the game cuts its sprites from, each filled with its own index.
class SyntheticAtlas {
public:
    SyntheticAtlas() : pixels_(static_cast<size_t>(kAtlasWidth) * kAtlasHeight, 0)
    {
        int next = 10;
        // Each region takes the next index in call order, starting at 10. The grid takes 10 to 18,
        // standby 19, and so on up to GO! at 53.
        auto region = [&](int l, int t, int r, int b) { fill({l, t, r, b}, next++); };
        // A 3 × 3 grid of 100 × 160 cells starting below y 160.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                region(col * 100, 160 + row * 160, col * 100 + 100, 320 + row * 160);
        region(0, 0, 100, 160);      // standby
        region(100, 0, 200, 160);    // finish
        region(200, 0, 275, 60);     // burst yellow
        region(275, 0, 350, 60);     // burst red
        region(200, 60, 240, 92);    // small face
        region(300, 160, 350, 260);  // full bottle
        region(350, 160, 400, 260);  // empty bottle
        region(300, 624, 316, 640);  // pointer
        region(316, 624, 332, 640);  // pressed pointer
        region(0, 640, 400, 940);    // play background
        region(0, 940, 400, 1240);   // title
        for (int d = 0; d < 10; ++d) region(33 * d, 1240, 33 * d + 33, 1277);
        for (int d = 0; d < 10; ++d) region(26 * d, 1277, 26 * d + 26, 1306);
        region(260, 1277, 268, 1306);  // point
        region(268, 1277, 324, 1306);  // sec
        region(0, 1320, 364, 1376);    // READY
        region(0, 1376, 364, 1432);    // GO!
    }

    // Rows are stored y × width + x, and x must lie in 0 to 399 and y in 0 to 1431.
    int indexAt(int x, int y) const { return pixels_[static_cast<size_t>(y) * kAtlasWidth + x]; }
    uint32_t colourAt(int x, int y) const { return atlasColour(indexAt(x, y)); }

    void write(const std::filesystem::path& path) const
    {
        // The string holds a 14-byte file header, a 40-byte info header and 256 four-byte palette
        // entries, 1078 bytes in all.
        std::string bmp(14 + 40 + 1024, '\0');
        auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        bmp[0] = 'B';
        bmp[1] = 'M';
        // The file size is 1078 + 400 × 1432 bytes. A width of 400 is a multiple of 4, so the rows
        // need no padding.
        put32(2, static_cast<uint32_t>(bmp.size() + pixels_.size()));
        put32(10, static_cast<uint32_t>(bmp.size()));
        put32(14, 40);
        put32(18, kAtlasWidth);
        // A positive height marks rows stored bottom-up, which is why the loop below writes the
        // last row first.
        put32(22, kAtlasHeight);
        bmp[26] = 1;
        // One plane at 8 bits per pixel, and a palette of 256 colours is declared at offset 46.
        bmp[28] = 8;
        put32(46, 256);
        for (int i = 0; i < 256; ++i) {
            // Index 0, the transparent one, gets a fixed colour of its own instead of atlasColour.
            const uint32_t c = i == 0 ? 0xFE00FFu : atlasColour(i);
            // Palette entries are stored blue, green, red, with the fourth byte left 0.
            bmp[54 + 4 * i + 0] = static_cast<char>(c & 0xFF);          // blue
            bmp[54 + 4 * i + 1] = static_cast<char>((c >> 8) & 0xFF);   // green
            bmp[54 + 4 * i + 2] = static_cast<char>((c >> 16) & 0xFF);  // red
        }
        for (int y = kAtlasHeight - 1; y >= 0; --y)
            bmp.append(
                reinterpret_cast<const char*>(&pixels_[static_cast<size_t>(y) * kAtlasWidth]),
                kAtlasWidth);
        std::ofstream(path, std::ios::binary) << bmp;
    }

private:
    void fill(pq::Rect r, int index)
    {
        // Rectangles are half-open: right and bottom are excluded.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels_[static_cast<size_t>(y) * kAtlasWidth + x] = static_cast<uint8_t>(index);
    }

    std::vector<uint8_t> pixels_;
};

// A short silent PCM wave (8-bit mono, 22050 Hz).
inline void writeWave(const std::filesystem::path& path)
{
    const uint32_t samples = 64;
    // The four dashes hold the RIFF size until it is patched once the length is known.
    std::string w = "RIFF----WAVEfmt ";
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) w.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // The fmt chunk holds, in order: size 16, PCM format 1, one channel, 22050 Hz, 22050 bytes per
    // second, block align 1 and 8 bits.
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(22050, 4);
    put(22050, 4);
    put(1, 2);
    put(8, 2);
    w += "data";
    put(samples, 4);
    // 0x80 is the midpoint of unsigned 8-bit samples, so the wave is silent.
    w.append(samples, static_cast<char>(0x80));
    // The size counts everything after the first 8 bytes: 44 header bytes plus 64 samples makes
    // 108, so the size is 100.
    const uint32_t riffSize = static_cast<uint32_t>(w.size() - 8);
    for (int i = 0; i < 4; ++i) w[4 + i] = static_cast<char>((riffSize >> (8 * i)) & 0xFF);
    std::ofstream(path, std::ios::binary) << w;
}

inline const char* const kSoundFiles[] = {"bgm.wav",  "ready.wav", "go.wav",  "gokkun.wav",
                                          "spew.wav", "pu.wav",    "puha.wav"};

// Keeps the run state as the frame does and records what the game reports.
class TestHost final : public CMgHost {
public:
    pq::HeadlessWindow* win = nullptr;
    CMgGame* game = nullptr;
    int state = klRunStopped;
    std::map<std::string, std::string> assets;  // name -> path
    std::vector<std::string> results;           // "TEXT VALUE"
    int stops = 0;

    pq::GameWindow* window() override { return win; }
    // Only three transitions exist: start from stopped, toggle pause and stop when not stopped.
    // Any other request changes nothing and returns the current state. The game is told after
    // state changes, so it sees the new runState.
    int setRunState(int request) override
    {
        if (request == klRequestStart && state == klRunStopped) {
            state = klRunRunning;
            game->started();
        } else if (request == klRequestTogglePause && state != klRunStopped) {
            state = state == klRunRunning ? klRunPaused : klRunRunning;
            game->pause(state == klRunPaused ? 1 : 0);
        } else if (request == klRequestStop && state != klRunStopped) {
            state = klRunStopped;
            ++stops;
            game->stopped();
        }
        return state;
    }
    int runState() override { return state; }
    void reportResult(const char* text, int value) override
    {
        // The cast makes a negative value print unsigned, so −1 shows as 4294967295.
        results.push_back(std::string(text) + " " + std::to_string(static_cast<uint32_t>(value)));
    }
    void setTickInterval(int) override {}
    int tickInterval() override { return 0; }
    // The result points into the map's string and is nullptr for a name that was never registered.
    const char* assetPath(const char* name) override
    {
        const auto it = assets.find(name);
        return it == assets.end() ? nullptr : it->second.c_str();
    }
};

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory name carries the process id, so separate test processes write to different
        // directories.
        dir_ =
            std::filesystem::temp_directory_path() / ("pq-game-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        atlas.write(dir_ / "all.bmp");
        host.assets["all.bmp"] = (dir_ / "all.bmp").string();
        for (const char* f : kSoundFiles) {
            writeWave(dir_ / f);
            host.assets[f] = (dir_ / f).string();
        }
        window.pointer = {200, 150};
        host.win = &window;
        host.setMainWindow(&window);
        // The virtual clock is installed before any game exists; TearDown removes it again.
        pq::setClock(&clock);
    }

    void TearDown() override
    {
        // The game is ended while klHost and the clock are still in place, and only then are they
        // cleared.
        if (game) {
            game->end();
            game.reset();
        }
        klHost = nullptr;
        pq::setClock(nullptr);
        pq::setDisplayBits(0);
        std::filesystem::remove_all(dir_);
    }

    void startGame()
    {
        game.reset(klCreateGame());
        host.game = game.get();
        klHost = &host;
        // The clock is set to 0 before start, so all timings count from zero.
        clock.set(0);
        ASSERT_EQ(0, game->start());
        // An initial move tells the game where the pointer starts.
        send(pq::msg::MouseMove, window.pointer.x, window.pointer.y);
    }

    // One tick per virtual millisecond; a logic step every 16.
    void runMs(uint32_t ms)
    {
        for (uint32_t i = 0; i < ms; ++i) {
            // Each millisecond ticks the game before advancing the clock.
            game->tick(1);
            clock.advance(1);
        }
    }
    // Each logic step is 16 ms, so 3 steps run 48 ticks.
    void runSteps(int steps) { runMs(16u * static_cast<uint32_t>(steps)); }

    void send(uint32_t id, int x = 200, int y = 150)
    {
        pq::Message m;
        m.window = &window;
        m.id = id;
        m.lParam = pq::packPoint(x, y);
        // A button press while stopped first requests a start, as the frame does, before the game
        // sees the message.
        if ((id == pq::msg::LButtonDown || id == pq::msg::RButtonDown) &&
            host.state == klRunStopped)
            host.setRunState(klRequestStart);
        game->message(m);
    }

    // −1 means there is no play task.
    int playState() const { return klScene.playTask ? klScene.playTask->state : -1; }

    SyntheticAtlas atlas;
    pq::VirtualClock clock;
    pq::HeadlessWindow window;
    TestHost host;
    std::unique_ptr<CMgGame> game;
    std::filesystem::path dir_;
};

}  // namespace gametest
