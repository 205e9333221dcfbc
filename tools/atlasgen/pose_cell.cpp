// The character in its 100 x 160 atlas cells: scaled a little round the feet
// so the back of the head, the headband's tails and the spew spray keep clear
// of the cell edges in every pose, and the spewing poses drawn for the 2x
// horizontal stretch the failure picture gives them.

#include "character.h"
#include "draw_kit.h"

#include <QImage>

namespace atlasgen {
namespace {

constexpr int kCellWidth = 100;
constexpr int kCellHeight = 160;
// Feet stay where the play screen expects them; everything above shrinks
// towards them.
const QPointF kFeet(48, 156);
constexpr double kCellScale = 0.9;
constexpr double kCellShift = 4;  // the head leans back, the spray goes forward: room behind
// The squashed figure stands further right: in the failure picture its face
// then stays clear of the breath burst round the badge on the left.
constexpr double kSquashShift = 10;
// The failure picture is this much wider than the figure (a comic squash,
// not a full doubling); the cell keeps half of that width.
constexpr double kSquash = 1.3;

void placeInCell(QPainter& p)
{
    p.translate(kFeet.x() + kCellShift, kFeet.y());
    p.scale(kCellScale, kCellScale);
    p.translate(-kFeet.x(), -kFeet.y());
}

double luminance(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

// One cell pixel from two neighbours of the wide drawing. Of two covered
// pixels the darker wins, so an ink line that the halving would thin to
// half a pixel stays a whole one and survives the coverage cut.
QRgb halvedPixel(QRgb a, QRgb b)
{
    const bool aCovered = qAlpha(a) >= 128, bCovered = qAlpha(b) >= 128;
    if (aCovered && bCovered) return luminance(a) <= luminance(b) ? a : b;
    return qAlpha(a) >= qAlpha(b) ? a : b;
}

}  // namespace

void drawCharacterInCell(QPainter& p, const Palette& pal, const Pose& pose)
{
    p.save();
    placeInCell(p);
    drawCharacter(p, pal, pose);
    p.restore();
}

void drawSquashedCharacterInCell(QPainter& p, const Palette& pal, const Pose& pose)
{
    // Drawn as the failure picture shows it, 200 wide, then every pair of
    // columns kept as one: the game's stretch gives back the wide picture.
    QImage wide = blankCanvas(2 * kCellWidth, kCellHeight);
    {
        QPainter w(&wide);
        setupPainter(w);
        w.translate(kCellWidth + kSquashShift, 0);
        w.scale(kSquash, 1);
        w.translate(-kCellWidth / 2.0, 0);
        placeInCell(w);
        drawCharacter(w, pal, pose);
    }
    QImage cell = blankCanvas(kCellWidth, kCellHeight);
    for (int y = 0; y < kCellHeight; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(wide.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(cell.scanLine(y));
        for (int x = 0; x < kCellWidth; ++x) out[x] = halvedPixel(in[2 * x], in[2 * x + 1]);
    }
    p.drawImage(0, 0, cell);
}

}  // namespace atlasgen
