// The screen follows the drink model: the bottle's level and the breath
// burst that swells and flashes around the small face as the pressure rises.
#include "game/atlas_layout.h"
#include "game/game_local.h"

namespace {

constexpr int kBurstShowsFrom = 30;  // breath gauge in percent of the limit

// The empty bottle is drawn over the full one down to this row of the atlas.
int bottleLevelRow()
{
    const double v = klDrink.drunk * 100 / klDrink.params.capacity;
    int p;
    if (v < 0)
        p = 0;
    else if (v > 100)
        p = 100;
    else
        p = static_cast<int>(v + 0.99);
    if (p > 99) p = 99;
    return klAtlas::kBottleEmpty.top + klAtlas::kLiquidTop + static_cast<int>(0.66 * p);
}

int breathGauge()
{
    int q = static_cast<int>(klDrink.pressure * 100 / klDrink.params.pressureLimit);
    if (q < 0) q = 0;
    if (q > 100) q = 100;
    return q;
}

void hideBurst(PlayWork& w)
{
    if (!w.burstOn) return;
    w.burstOn = 0;
    w.burstFrame = 0;
    w.burstTick = 2;
    w.burstShrinking = 0;
    w.burstSize = 0;
    w.burstLimit = 0;
    klHide(klScene.miniFaceSprite);
    klHide(klScene.burstSprite);
}

// Yellow and red alternate every second step.
void flashBurst(PlayWork& w)
{
    klSprite* burst = klScene.burstSprite;
    w.burstTick += 1;
    if (w.burstTick < 2) return;
    const klAtlas::Rect& colour = w.burstFrame == 0 ? klAtlas::kBurstYellow : klAtlas::kBurstRed;
    burst->srcLeft = colour.left;
    burst->srcRight = colour.right;
    w.burstTick = 0;
    w.burstFrame = !w.burstFrame;
}

// The size pulses up to a limit that grows with the pressure.
void pulseBurst(PlayWork& w, double g)
{
    const int limit = static_cast<int>(45 * g + 0.99) + 5;
    if (w.burstLimit < limit) {
        w.burstSize += 1;
        w.burstShrinking = 0;
    } else if (!w.burstShrinking) {
        w.burstSize += 1;
        if (w.burstSize >= limit) {
            w.burstShrinking = 1;
            w.burstSize = limit - 1;
        }
    } else {
        w.burstSize -= 1;
        if (w.burstSize < 0) {
            w.burstSize = 1;
            w.burstShrinking = 0;
        }
    }
    w.burstLimit = limit;
}

// Centred on the small face; at the lowest gauge exactly the face's 40 x 32.
void placeBurst(const PlayWork& w, double g)
{
    klSprite* burst = klScene.burstSprite;
    const int width = w.burstSize + static_cast<int>(35 * g);
    const int height = w.burstSize + static_cast<int>(28 * g);
    burst->scaled = 1;
    burst->x = 62 - width / 2;
    burst->y = 135 - height / 2;
    burst->right = burst->x + width + klAtlas::kMiniFace.width();
    burst->bottom = burst->y + height + klAtlas::kMiniFace.height();
}

}  // namespace

void klPlayShow()
{
    PlayWork& w = klPlayCurrentWork();
    klScene.bottleEmptySprite->srcBottom = bottleLevelRow();
    const int q = breathGauge();
    if (q < kBurstShowsFrom) {
        hideBurst(w);
        return;
    }
    w.burstOn = 1;
    klShow(klScene.miniFaceSprite);
    klShow(klScene.burstSprite);
    flashBurst(w);
    const double g = (q - kBurstShowsFrom) / 70.0;
    pulseBurst(w, g);
    placeBurst(w, g);
}
