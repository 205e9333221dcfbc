/*
 * Builds the two review pictures from a finished atlas. writeContactSheet draws the atlas at twice
 * its size over a checkerboard, then outlines and labels each region with its name and atlas
 * position. writeScenes composes game screens in Scene objects, which place regions through blit,
 * and then tiles the screens two to a row in one image.
 */
#include "review.h"

#include "art.h"
#include "atlas_image.h"
#include "draw_kit.h"
#include "palette.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace atlasgen {
namespace {

// Each atlas pixel becomes a 2 x 2 block on the contact sheet.
constexpr int kSheetScale = 2;

// One sprite draw as the game does it: source rectangle of the atlas into a
// destination rectangle, index 0 skipped, nearest-pixel scaling.
void blit(QImage& screen, const AtlasImage& atlas, const Palette& pal, QRect src, QRect dst)
{
    // Source coordinates come from integer division, so stretching 100 columns to 200 maps dx 0
    // and 1 to source column 0, dx 2 and 3 to column 1, and so on; shrinking drops pixels instead
    // of blending them.
    for (int dy = 0; dy < dst.height(); ++dy)
        for (int dx = 0; dx < dst.width(); ++dx) {
            const int x = dst.x() + dx, y = dst.y() + dy;
            // Destination pixels outside the screen are skipped one by one, so a sprite may hang
            // over any edge.
            if (x < 0 || y < 0 || x >= screen.width() || y >= screen.height()) continue;
            const int index = atlas.at(src.x() + dx * src.width() / dst.width(),
                                       src.y() + dy * src.height() / dst.height());
            // Table entries are 0xRRGGBB; the alpha byte is forced to opaque.
            if (index != kTransparentIndex) screen.setPixel(x, y, 0xFF000000u | pal.table()[index]);
        }
}

struct Scene {
    QImage screen{400, 300, QImage::Format_ARGB32};
    // Held by reference, so a Scene must not outlive the atlas and palette it was made with.
    const AtlasImage& atlas;
    const Palette& pal;

    void at(const QString& region, int x, int y)
    {
        const QRect r = regionNamed(region).rect;
        blit(screen, atlas, pal, r, QRect(x, y, r.width(), r.height()));
    }
    void part(QRect src, int x, int y)
    {
        blit(screen, atlas, pal, src, QRect(x, y, src.width(), src.height()));
    }
    void scaled(const QString& region, QRect dst)
    {
        blit(screen, atlas, pal, regionNamed(region).rect, dst);
    }

    // Lays out the timer at the board's fixed positions: 12345 ms shows big 1, big 2, the point,
    // small 3 and small 4, then "sec".
    void timer(int ms)
    {
        at(QString("big %1").arg(ms / 10000), 114, 10);
        at(QString("big %1").arg(ms / 1000 % 10), 147, 10);
        at("point", 180, 18);
        at(QString("small %1").arg(ms % 1000 / 100), 188, 18);
        at(QString("small %1").arg(ms % 100 / 10), 214, 18);
        at("sec", 240, 18);
    }
    // Bottle with the level of `percent` drunk, as the play screen shows it.
    void bottle(int percent)
    {
        at("bottle full", 291, 120);
        constexpr klAtlas::Rect empty = klAtlas::kBottleEmpty;
        // This is the row of the empty picture where the drunk part ends; 40 percent gives 26 rows
        // below the liquid top.
        const int level = empty.top + klAtlas::kLiquidTop + int(0.66 * std::min(percent, 99));
        const int srcBottom = percent >= 100 ? empty.bottom : level;
        // The empty bottle's rows from its top down to that level are laid over the full one, so
        // the liquid seems to sink; at 100 percent the whole empty picture covers it.
        part(QRect(empty.left, empty.top, empty.width(), srcBottom - empty.top), 291, 120);
    }
    // The breath burst and face at gauge value q (30..100), frame `red`.
    void gauge(int q, bool red)
    {
        // g runs from 0 at q 30 to 1 at q 100. At q 70, g is 0.571, size is 26 + 4 = 30, w is 50
        // and h is 46, so the burst is 90 x 78 at (37, 112); at q 100 it is 124 x 109 at (20, 97).
        const double g = (q - 30) / 70.0;
        const int size = int(45 * g + 0.99) + 5 - 1;
        const int w = size + int(35 * g), h = size + int(28 * g);
        const int x = 62 - w / 2, y = 135 - h / 2;
        scaled(red ? "burst red" : "burst yellow", QRect(x, y, w + 40, h + 32));
        at("face", 62, 135);
    }
};

}  // namespace

bool writeContactSheet(const QString& path, const AtlasImage& atlas, const ArtSources& art)
{
    const Palette& pal = *art.palette;
    const int margin = 8;
    QImage sheet(kAtlasWidth * kSheetScale + 2 * margin, kAtlasHeight * kSheetScale + 2 * margin,
                 QImage::Format_ARGB32);
    sheet.fill(0xFF3A3A44);
    QPainter p(&sheet);
    // checkerboard where the atlas is transparent
    for (int y = 0; y < kAtlasHeight * kSheetScale; y += 8)
        for (int x = 0; x < kAtlasWidth * kSheetScale; x += 8)
            p.fillRect(margin + x, margin + y, 8, 8,
                       ((x + y) / 8) % 2 ? QColor(0xC8C8D0) : QColor(0xE4E4EA));
    p.drawImage(QRect(margin, margin, kAtlasWidth * kSheetScale, kAtlasHeight * kSheetScale),
                atlas.toImage(pal));

    QFont font(art.latinFamily);
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    for (const Region& r : atlasRegions()) {
        const QRect box(margin + r.rect.x() * kSheetScale, margin + r.rect.y() * kSheetScale,
                        r.rect.width() * kSheetScale, r.rect.height() * kSheetScale);
        p.setPen(QPen(QColor(0xE0148C), 1));
        p.setBrush(Qt::NoBrush);
        // Shrunk by one so that the one-pixel outline covers exactly the region's scaled box.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        const QString label = r.name + QString(" (%1,%2)").arg(r.rect.x()).arg(r.rect.y());
        // The dark backing is sized to the label's measured width plus padding.
        const QRect textBox(box.x() + 2, box.y() + 1, p.fontMetrics().horizontalAdvance(label) + 4,
                            13);
        p.fillRect(textBox, QColor(0, 0, 0, 170));
        p.setPen(Qt::white);
        p.drawText(textBox.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
    }
    p.end();
    return sheet.save(path, "PNG");
}

bool writeScenes(const QString& path, const AtlasImage& atlas, const ArtSources& art)
{
    const Palette& pal = *art.palette;
    std::vector<QImage> screens;
    // Every scene starts from a new 400 x 300 screen of its own.
    auto scene = [&] { return Scene{QImage(400, 300, QImage::Format_ARGB32), atlas, pal}; };

    {  // title screen with the pointer over it
        Scene s = scene();
        s.at("title", 0, 0);
        s.at("pointer", 230, 210);
        screens.push_back(s.screen);
    }
    {  // READY fully zoomed in over the waiting character
        Scene s = scene();
        s.at("play background", 0, 0);
        s.at("standby", 143, 87);
        s.bottle(0);
        s.timer(0);
        s.at("ready", 28, 122);
        screens.push_back(s.screen);
    }
    {  // GO!
        Scene s = scene();
        s.at("play background", 0, 0);
        s.at("pose 0 0", 143, 87);
        s.bottle(0);
        s.timer(0);
        s.at("go", 18, 122);
        screens.push_back(s.screen);
    }
    {  // mid-round, eager pace, breath warning up
        Scene s = scene();
        s.at("play background", 0, 0);
        s.at("pose 1 1", 143, 87);
        s.bottle(40);
        s.timer(12345);
        s.gauge(70, false);
        s.at("pointer pressed", 260, 250);
        screens.push_back(s.screen);
    }
    {  // strained, nearly empty, burst at its biggest
        Scene s = scene();
        s.at("play background", 0, 0);
        s.at("pose 2 1", 143, 87);
        s.bottle(88);
        s.timer(24680);
        s.gauge(100, true);
        screens.push_back(s.screen);
    }
    {  // failure picture: the spewing pose stretched to twice its width
        Scene s = scene();
        s.at("play background", 0, 0);
        s.bottle(55);
        s.timer(31070);
        // The 100-wide squashed cell is stretched back to 200 columns, with each source column
        // drawn twice.
        s.scaled("pose 2 2", QRect(87, 87, 200, 160));
        s.gauge(100, false);  // the burst stays at its last size, yellow
        screens.push_back(s.screen);
    }
    {  // success
        Scene s = scene();
        s.at("play background", 0, 0);
        s.at("finish", 143, 87);
        s.bottle(100);
        s.timer(9870);
        screens.push_back(s.screen);
    }
    {  // every pose at once, for comparing the rows
        Scene s = scene();
        s.at("play background", 0, 0);
        for (int i = 0; i < 3; ++i)
            s.at(QString("pose %1 %2").arg(i).arg(i == 0 ? 2 : i == 1 ? 0 : 2), 10 + 130 * i, 87);
        screens.push_back(s.screen);
    }

    const int columns = 2, gap = 6;
    // Rounds up: the eight screens here make four rows and an 818 x 1230 sheet.
    const int rows = int(screens.size() + columns - 1) / columns;
    QImage sheet(columns * (400 + gap) + gap, rows * (300 + gap) + gap, QImage::Format_ARGB32);
    sheet.fill(0xFF202028);
    QPainter p(&sheet);
    for (size_t i = 0; i < screens.size(); ++i)
        p.drawImage(gap + int(i % columns) * (400 + gap), gap + int(i / columns) * (300 + gap),
                    screens[i]);
    p.end();
    return sheet.save(path, "PNG");
}

}  // namespace atlasgen
