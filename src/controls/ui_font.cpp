#include "controls/ui_font.h"

namespace {

QFont uiFace(bool bold)
{
    QFont font(QString::fromLatin1(kMgUiFontFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    return font;
}

} // namespace

QFont mgUiFont(int pointSize, bool bold)
{
    QFont font = uiFace(bold);
    font.setPointSize(pointSize);
    return font;
}

int mgFontPixelHeight(int pointSize, int dpi)
{
    // Sizes are kept in tenths of a point: pixels = dpi * tenths / 720, rounded.
    const int tenths = pointSize * 10;
    return (dpi * tenths + 360) / 720;
}

QFont mgUiPixelFont(int pointSize, int dpi, bool bold)
{
    QFont font = uiFace(bold);
    font.setPixelSize(mgFontPixelHeight(pointSize, dpi));
    return font;
}
