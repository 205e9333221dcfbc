#pragma once
// The soda bottle of the game, as the interface draws it on the icon and the
// banner: a clear bottle with orange soda, a red label and a cap, in a
// 40 x 100 box whose origin is its top-left corner. `ink` is the outline
// width in the painter's units; `detailed` adds bubbles and the label's
// stripe, which only read at larger sizes.

#include <QPainter>

namespace atlasgen {
class Palette;
}

namespace uigen {

void drawSodaBottle(QPainter& p, const atlasgen::Palette& pal, double ink, bool detailed);

}  // namespace uigen
