/*
 * Builds one PNG review sheet from the interface pictures in a directory. Each picture, and each
 * extra icon size, becomes a Cell holding its image, label, enlargement and background. Three
 * composed views are then appended: a mock button bar, a filled score table and stacked lettering
 * layers. A flow layout places the cells left to right and wraps at the sheet width. The sheet's
 * height is known only after that pass, so placing comes before painting. Pictures are found by
 * their numeric id in the list and loaded from the directory by file name.
 */
#include "contact_sheet.h"

#include "indexed_picture.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace uigen {
namespace {

constexpr int kSheetWidth = 1480;
constexpr int kGap = 12;
constexpr int kLabelHeight = 16;
constexpr QRgb kSheetColour = 0xFF2C2C36;

// The picture as the program shows it: the key colour clear.
QImage loadShown(const QString& path)
{
    // Any pixel whose RGB equals kKeyColour, whatever its alpha, is set to 0, fully transparent.
    QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) == kKeyColour) image.setPixel(x, y, 0);
    return image;
}

struct Cell {
    QImage image;
    QString label;
    int scale = 1;
    QColor ground;  // what the picture is shown on (invalid: checkerboard)
    // enlarged pictures are shown at 1:1 beside the enlargement
    int width() const
    {
        // An enlargement plus, when scale > 1, a 6 px gap and the 1:1 copy, never under 180 so the
        // label has room. For example, 24 px at scale 4 gives 96 + 24 + 6 = 126, raised to 180.
        return std::max(image.width() * scale + (scale > 1 ? image.width() + 6 : 0), 180);
    }
    // Only the enlargement counts, since it is never shorter than the 1:1 copy. The label line
    // starts 2 px below it, and 2 px are left under the label.
    int height() const { return image.height() * scale + kLabelHeight + 4; }
};

void drawGround(QPainter& p, const QRect& box, QColor ground)
{
    if (ground.isValid()) {
        p.fillRect(box, ground);
        return;
    }
    // Squares of 6 px. Since x and y are multiples of 6, the parity of (x + y) / 6 alternates the
    // two greys. intersected trims the last row and column to the box.
    for (int y = 0; y < box.height(); y += 6)
        for (int x = 0; x < box.width(); x += 6)
            p.fillRect(QRect(box.x() + x, box.y() + y, 6, 6).intersected(box),
                       ((x + y) / 6) % 2 ? QColor(0xC8C8D0) : QColor(0xE4E4EA));
}

void drawCell(QPainter& p, const Cell& cell, QPoint at)
{
    const QSize big = cell.image.size() * cell.scale;
    const QRect bigBox(at, big);
    drawGround(p, bigBox, cell.ground);
    // Drawing into a rect scales the image to fill it, which gives the enlargement.
    p.drawImage(bigBox, cell.image);
    if (cell.scale > 1) {
        const QRect smallBox(at.x() + big.width() + 6, at.y(), cell.image.width(),
                             cell.image.height());
        drawGround(p, smallBox, cell.ground);
        p.drawImage(smallBox.topLeft(), cell.image);
    }
    p.setPen(QColor(0xF0F0F4));
    p.drawText(QRect(at.x(), at.y() + big.height() + 2, 600, kLabelHeight),
               Qt::AlignLeft | Qt::AlignVCenter, cell.label);
}

// The seven buttons of the bar in their places on a light face, the logo at
// the right, the way the bar looks once the opening is over.
QImage barMock(const QString& uiDir, const std::vector<UiPicture>& pictures)
{
    QImage bar(400, 38, QImage::Format_ARGB32);
    bar.fill(0xFF000000u | kButtonFace);
    QPainter p(&bar);
    // When no picture has the id, an empty path comes back, and loadShown then yields a null image
    // that draws nothing.
    auto file = [&](int id) {
        for (const UiPicture& pic : pictures)
            if (pic.id == id) return uiDir + "/" + pic.fileName();
        return QString();
    };
    // A 0 is a separator, not an id: two one-pixel lines, dark then white, advancing 8 px. Each
    // button advances 34 px.
    const int order[] = {139, 141, 137, 0, 135, 157, 143, 0, 133};
    int x = 5;
    for (int id : order) {
        if (id == 0) {
            p.setPen(QColor(0xA0A0A0));
            p.drawLine(x + 3, 4, x + 3, 33);
            p.setPen(Qt::white);
            p.drawLine(x + 4, 4, x + 4, 33);
            x += 8;
            continue;
        }
        // Each button sits 5 px in and 7 px down within its slot.
        p.drawImage(x + 5, 4 + 3, loadShown(file(id)));
        x += 34;
    }
    // x is 273, leaving 127 px to the bar's right edge.
    p.drawImage(400 - 125 - 2, 5, loadShown(file(147)));
    p.end();
    return bar;
}

QImage stackedLettering(const QString& uiDir, const std::vector<UiPicture>& pictures)
{
    QImage view(400, 300, QImage::Format_ARGB32);
    view.fill(0xFF000000u);
    QPainter p(&view);
    // Offsets pair with ids by index. Layers draw in the order 161, 160, 159, so the last one lies
    // on top.
    const int offsets[3][2] = {{1, -2}, {-2, 1}, {0, 0}};  // 161, 160, 159
    const int ids[3] = {161, 160, 159};
    for (int i = 0; i < 3; ++i)
        for (const UiPicture& pic : pictures)
            if (pic.id == ids[i]) {
                QImage layer =
                    QImage(uiDir + "/" + pic.fileName()).convertToFormat(QImage::Format_ARGB32);
                for (int y = 0; y < layer.height(); ++y)
                    for (int x = 0; x < layer.width(); ++x)
                        if ((layer.pixel(x, y) & 0xFFFFFFu) == 0) layer.setPixel(x, y, 0);
                // Every layer is anchored at (115, 109) and then shifted by its own offset.
                p.drawImage(115 + offsets[i][0], 117 - 8 + offsets[i][1], layer);
            }
    p.end();
    return view;
}

// The score table with rows written as the dialog writes them (name at 43,
// score right-aligned against 271, unit at 279, shadow one pixel lower
// right), the second row highlighted: shows that the longest texts fit.
QImage filledTable(const QString& uiDir, const std::vector<UiPicture>& pictures, const Fonts& fonts)
{
    QImage table;
    for (const UiPicture& pic : pictures)
        if (pic.id == 155)
            table = QImage(uiDir + "/" + pic.fileName()).convertToFormat(QImage::Format_ARGB32);
    QPainter p(&table);
    QFont font(fonts.gothic);
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    const struct {
        const char* name;
        const char* score;
    } rows[] = {{"ぽろったマスター", "12345.67"}, {"あなた", "9.87"}, {"Player1", "10.05"}};
    for (int i = 0; i < 3; ++i) {
        // Rows start at 35 and are 19 px apart: 35, 54, 73.
        const int y = 35 + 19 * i;
        const bool highlight = i == 1;
        // Pass 0 draws the shadow one pixel down and right, and pass 1 draws the face over it at
        // the exact place. Reversing them would hide the face.
        for (int pass = 0; pass < 2; ++pass) {
            const int d = pass == 0 ? 1 : 0;
            p.setPen(pass == 0 ? (highlight ? QColor(152, 144, 6) : QColor(128, 128, 128))
                               : (highlight ? QColor(255, 255, 0) : QColor(255, 255, 255)));
            const int ascent = p.fontMetrics().ascent();
            // drawText at a point takes a baseline, so adding the ascent puts the text's top at y
            // - 1, matching the top-aligned score rect.
            p.drawText(43 + d, y - 1 + d + ascent, QString::fromUtf8(rows[i].name));
            // The rect runs from 198 to 271, so right alignment ends the score at 271.
            p.drawText(QRect(198 + d, y - 1 + d, 73, 32),
                       Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
                       QString::fromUtf8(rows[i].score));
            p.drawText(279 + d, y - 1 + d + ascent, QString::fromUtf8("ポロン"));
        }
    }
    p.end();
    return table;
}

}  // namespace

bool writeContactSheet(const QString& path, const QString& uiDir,
                       const std::vector<UiPicture>& pictures, const Fonts& fonts)
{
    std::vector<Cell> cells;
    for (const UiPicture& pic : pictures) {
        Cell cell;
        cell.image = loadShown(uiDir + "/" + pic.fileName());
        cell.label =
            QString("%1  %2  %3x%4").arg(pic.id).arg(pic.name).arg(pic.width).arg(pic.height);
        // Scale by width: up to 32 gives 4, up to 170 gives 3, up to 256 gives 1, and anything
        // wider gives 2. For example, a 128 px picture is shown at 384 px beside its 1:1 copy.
        cell.scale = pic.width <= 32 ? 4 : pic.width <= 170 ? 3 : pic.width <= 256 ? 1 : 2;
        // Lettering pictures are shown on black. Every other picture keeps an invalid ground and
        // so gets the checkerboard.
        if (pic.storage == Storage::LetteringBmp4) cell.ground = Qt::black;
        cells.push_back(cell);
        for (int size : pic.extraSizes) {
            // Skipped because the main cell already shows this size.
            if (size == pic.width) continue;
            Cell icon;
            icon.image = loadShown(uiDir + "/" + pic.iconFileName(size));
            icon.label = QString("%1  %2").arg(pic.id).arg(pic.iconFileName(size));
            icon.scale = size <= 32 ? 4 : size <= 64 ? 2 : 1;
            cells.push_back(icon);
        }
    }
    const QImage bar = barMock(uiDir, pictures);
    // Scale 2 shows the bar enlarged and again at 1:1.
    cells.push_back(Cell{bar, "button bar (1:1 and x2, on a light face)", 2, QColor(0x2C2C36)});
    cells.push_back(Cell{filledTable(uiDir, pictures, fonts),
                         "155 with rows as the dialog writes them (1:1)", 1, QColor(0x2C2C36)});
    cells.push_back(Cell{stackedLettering(uiDir, pictures),
                         "opening: 161, 160, 159 stacked on black (1:1)", 1, Qt::black});

    // flow layout, row by row
    std::vector<QPoint> places;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const Cell& cell : cells) {
        // The x > kGap test keeps a row's first cell on that row even when it is wider than the
        // sheet, so no empty row is made.
        if (x + cell.width() > kSheetWidth - kGap && x > kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        places.emplace_back(x, y);
        x += cell.width() + kGap;
        rowHeight = std::max(rowHeight, cell.height());
    }
    // The height is the last row's top, plus its tallest cell, plus a bottom gap.
    QImage sheet(kSheetWidth, y + rowHeight + kGap, QImage::Format_ARGB32);
    sheet.fill(kSheetColour);
    QPainter p(&sheet);
    QFont font(fonts.latin);
    font.setPixelSize(11);
    p.setFont(font);
    for (size_t i = 0; i < cells.size(); ++i) drawCell(p, cells[i], places[i]);
    p.end();
    // The result is QImage::save's, which is false when the PNG cannot be written.
    return sheet.save(path, "PNG");
}

}  // namespace uigen
