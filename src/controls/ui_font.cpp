#include "controls/ui_font.h"

int mgFontPixelHeight(int pointSize, int dpi)
{
    // Sizes are kept in tenths of a point: pixels = dpi * tenths / 720, rounded.
    const int tenths = pointSize * 10;
    return (dpi * tenths + 360) / 720;
}

QFont mgUiPixelFont(int pointSize, int dpi, bool bold)
{
    QFont font = mgUiFont(pointSize, bold);
    font.setPixelSize(mgFontPixelHeight(pointSize, dpi));
    return font;
}
