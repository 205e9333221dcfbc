#pragma once
// Every interface picture the program looks up by resource id: its file
// under resources/ui/, its size, how it is stored and the function that draws
// it. The qrc file that compiles the pictures in is written from this table.

#include <QImage>
#include <QPainter>
#include <QString>

#include <functional>
#include <vector>

namespace atlasgen {
class Palette;
}

namespace uigen {

// How a drawn picture is stored.
enum class Storage {
    KeyedBmp8,      // 8 bits, RGB(255,0,255) where the drawing is clear
    OpaqueBmp8,     // 8 bits, every pixel drawn
    LetteringBmp4,  // 4 bits, greys on black (black is the clear colour)
    Png,            // 32-bit colour with alpha (icons)
};

struct Fonts {
    QString latin;      // bold sans
    QString condensed;  // bold condensed sans, for tight lettering
    QString gothic;     // Japanese
};

struct DrawContext {
    const atlasgen::Palette& pal;
    const Fonts& fonts;
};

struct UiPicture {
    int id = 0;
    QString name;  // short English name, used in the file name
    int width = 0;
    int height = 0;
    Storage storage = Storage::KeyedBmp8;
    // Draws into a clear premultiplied canvas of width x height.
    std::function<void(QPainter&, const DrawContext&)> draw;
    // Draws the picture at another square size (icons with several sizes).
    std::function<void(QPainter&, const DrawContext&, int)> drawSized;
    // Sizes of the same drawing (icons): each is drawn for its size, written
    // to icons/<iconBase>-<size>.png and listed as alias "<id>-<size>".
    std::vector<int> extraSizes;
    QString iconBase;

    // Path under resources/ui/: "<id>-<name>.bmp|png", or the icon file of
    // its own size for a picture with extra sizes.
    QString fileName() const;
    QString iconFileName(int size) const;
};

std::vector<UiPicture> uiPictures();

// Drawing functions, one file per family of pictures.
enum class ButtonGlyph { Start, Stop, Reset, HighScores, Help, Version, Exit };
enum class ButtonTone { Bright, Dark, Grey };
void drawButton(QPainter& p, const DrawContext& ctx, ButtonGlyph glyph, ButtonTone tone);

void drawLogo(QPainter& p, const DrawContext& ctx);
void drawLettering(QPainter& p, const DrawContext& ctx, int level);  // level: 255 white .. dark
void drawBanner(QPainter& p, const DrawContext& ctx);
void drawScoreTable(QPainter& p, const DrawContext& ctx);

void drawAppIcon(QPainter& p, const DrawContext& ctx, int size);
void drawSendIcon(QPainter& p, const DrawContext& ctx);
void drawRecordIcon(QPainter& p, const DrawContext& ctx);

}  // namespace uigen
