// Redrawing only the places that changed must show, step after step, exactly
// what drawing the whole sprite list every step shows. Two runs of the same
// scripted rounds, one as the game draws and one with every step forced to a
// whole draw, must present the same picture at every step; and the window's
// picture, brought up to date place by place, must always equal a conversion
// of the whole back surface.
#include <cstring>

#include "game_fixture.h"
#include "graphics/graphics.h"
#include "runtime/runtime_local.h"

namespace gametest {
namespace {

uint64_t fingerprint(const std::vector<uint32_t>& picture)
{
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the pixels
    for (uint32_t p : picture) {
        h ^= p;
        h *= 1099511628211ull;
    }
    return h;
}

class PartialRedrawTest : public GameFixture {
protected:
    // Two rounds: one won by a steady rhythm with the pointer wandering, one
    // spewed by gulping too much too fast, with a pause and a reset between.
    // Answers the picture's fingerprint after every step.
    std::vector<uint64_t> playRounds(bool wholeDraws)
    {
        std::vector<uint64_t> prints;
        window = pq::HeadlessWindow{};
        window.pointer = {200, 150};
        host.state = klRunStopped;
        startGame();
        auto step = [&](int n) {
            for (int i = 0; i < n; ++i) {
                if (wholeDraws) klFrameMemoForget();
                runSteps(1);
                prints.push_back(fingerprint(window.picture));
                expectWindowShowsTheBackSurface();
            }
        };
        step(3);
        send(pq::msg::LButtonDown, 120, 200);  // starts the round
        send(pq::msg::LButtonUp, 120, 200);
        step(110);  // READY, GO!
        for (int beat = 0; beat < 40; ++beat) {
            const int x = 40 + (beat * 37) % 330;
            const int y = 30 + (beat * 53) % 250;
            send(pq::msg::MouseMove, x, y);
            window.pointer = {x, y};
            send(pq::msg::LButtonDown, x, y);
            step(beat % 3 == 0 ? 40 : 25);
            send(pq::msg::LButtonUp, x, y);
            step(20);
            if (beat == 12) {
                host.setRunState(klRequestTogglePause);
                step(5);
                host.setRunState(klRequestTogglePause);
            }
        }
        step(200);  // the result picture and back to the title
        host.setRunState(klRequestStop);
        step(2);
        send(pq::msg::LButtonDown, 300, 100);
        send(pq::msg::LButtonUp, 300, 100);
        step(110);
        send(pq::msg::LButtonDown, 300, 100);  // one long gulp spews
        step(400);
        send(pq::msg::LButtonUp, 300, 100);
        step(250);
        game->end();
        game.reset();
        return prints;
    }

    void expectWindowShowsTheBackSurface()
    {
        const pq::Surface* back = klDrawBackSurface();
        ASSERT_NE(back, nullptr);
        std::vector<uint32_t> whole(static_cast<size_t>(back->width()) * back->height());
        pq::convertToRgb32(*back, pq::systemPalette(), whole.data(),
                           static_cast<size_t>(back->width()));
        ASSERT_EQ(window.picture.size(), whole.size());
        ASSERT_EQ(0, std::memcmp(window.picture.data(), whole.data(),
                                 whole.size() * sizeof(uint32_t)));
    }
};

TEST_F(PartialRedrawTest, EveryStepShowsWhatAWholeDrawShows)
{
    const std::vector<uint64_t> partial = playRounds(false);
    const std::vector<uint64_t> whole = playRounds(true);
    ASSERT_EQ(partial.size(), whole.size());
    for (size_t i = 0; i < partial.size(); ++i) ASSERT_EQ(partial[i], whole[i]) << "step " << i;
}

TEST_F(PartialRedrawTest, AStepThatMovesOnlyThePointerConvertsOnlyAroundIt)
{
    startGame();
    runSteps(2);
    send(pq::msg::MouseMove, 100, 100);
    window.pointer = {100, 100};
    runSteps(1);
    // Where the pointer was and where it is: two pointer-sized places.
    ASSERT_EQ(2, window.shownPlaces.size());
    for (const pq::Rect& place : window.shownPlaces) {
        EXPECT_LE(place.right - place.left, 16);
        EXPECT_LE(place.bottom - place.top, 16);
    }
    const int presents = window.presents;
    runSteps(10);
    EXPECT_EQ(presents, window.presents);  // the title rests: nothing more to show
}

}  // namespace
}  // namespace gametest
