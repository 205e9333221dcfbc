// Per-frame graphics costs at every display depth: one draw pass of the
// game's 27 sprites into the 400 x 300 back surface, the present conversion
// to 32-bit RGB, and loading the 400 x 1432 atlas with its conversion.
// Goals: draw and present under 0.3 ms each, the atlas under 5 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "graphics/bmp_writer.h"
#include "graphics/graphics.h"
#include "runtime/runtime.h"

namespace {

// An atlas like the game's: background at the top, sprites below it whose
// pixels are a quarter transparent (index 0), colours in 10..245.
gfx::Bmp atlas()
{
    gfx::Bmp bmp;
    bmp.width = 400;
    bmp.height = 1432;
    for (int i = 0; i < 256; ++i)
        bmp.colours[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
    bmp.rows.resize(400 * 1432);
    uint32_t seed = 12345;
    for (size_t i = 0; i < bmp.rows.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        const uint8_t colour = static_cast<uint8_t>(10 + (seed >> 16) % 236);
        bmp.rows[i] = (i >= 400 * 300 && (seed >> 8) % 4 == 0) ? 0 : colour;
    }
    return bmp;
}

// The atlas file, written once per process.
const std::string& atlasPath()
{
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() /
                       ("pq_bench_atlas_" + std::to_string(getpid()) + ".bmp");
        gfx::writeBmp(p.string(), atlas());
        return p.string();
    }();
    return path;
}

// Display and picture table at the benchmark's depth, torn down at the end.
class Scene {
public:
    explicit Scene(int bits)
    {
        pq::setDisplayBits(bits);
        klDrawInit(klAreaWidth, klAreaHeight, 8);
        klDrawLoadPalette(atlasPath().c_str());
        object_ = klLoadObject(atlasPath().c_str());
    }
    ~Scene()
    {
        if (klSpriteHead) klSpriteRelease();
        klDrawRelease();
        klObjectTable[object_] = {};
        pq::setDisplayBits(0);
    }
    bool ok() const { return object_ != 0 && klDrawBackSurface(); }

    // The background plus 26 sprites: mostly unscaled pieces, some stretched,
    // some sticking out of the area.
    void addSprites()
    {
        klSpriteInit();
        add(0, 0, 0, {0, 0, 400, 300});
        for (int i = 0; i < 26; ++i) {
            const int w = 24 + (i * 13) % 80;
            const int h = 24 + (i * 29) % 90;
            const int x = -20 + (i * 37) % 420;
            const int y = -10 + (i * 53) % 300;
            klSprite* s = add(10 + i, x, y, {(i * 17) % 300, 300 + (i * 41) % 1000, 0, 0});
            s->srcRight = s->srcLeft + w;
            s->srcBottom = s->srcTop + h;
            if (i % 5 == 0) {  // stretched, like the gulp and the gauge
                s->scaled = 1;
                s->right = x + w * 2;
                s->bottom = y + h / 2;
            }
        }
    }

private:
    klSprite* add(uint32_t priority, int x, int y, pq::Rect src)
    {
        klSprite* s = klSpriteCreate(priority);
        s->object = object_;
        s->x = x;
        s->y = y;
        s->srcLeft = src.left;
        s->srcTop = src.top;
        s->srcRight = src.right;
        s->srcBottom = src.bottom;
        s->visible = 1;
        return s;
    }

    int object_ = 0;
};

void BM_DrawPass(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    if (!scene.ok()) return state.SkipWithError("display or atlas unavailable");
    scene.addSprites();
    for (auto _ : state) {
        klSpriteDrawAll();
        benchmark::ClobberMemory();
    }
}

void BM_PresentConversion(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    if (!scene.ok()) return state.SkipWithError("display or atlas unavailable");
    klDrawObject(0, 0, 1, 0, 0, 400, 300);
    std::vector<uint32_t> picture(klAreaWidth * klAreaHeight);
    for (auto _ : state) {
        pq::convertToRgb32(*klDrawBackSurface(), pq::systemPalette(), picture.data(), klAreaWidth);
        benchmark::DoNotOptimize(picture.data());
    }
}

void BM_LoadAtlas(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    if (!scene.ok()) return state.SkipWithError("display or atlas unavailable");
    for (auto _ : state)
        benchmark::DoNotOptimize(klDrawBMPToDirectDrawSurface(atlasPath().c_str()));
}

void depths(benchmark::internal::Benchmark* b)
{
    for (int bits : {8, 15, 16, 24, 32}) b->Arg(bits);
    b->ArgName("bits")->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_DrawPass)->Apply(depths);
BENCHMARK(BM_PresentConversion)->Apply(depths);
BENCHMARK(BM_LoadAtlas)->Apply(depths);

}  // namespace
