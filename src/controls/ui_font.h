// The interface font. IPAPGothic stands in for the proportional Japanese
// gothic the texts were laid out with; every control and tip asks here so
// the substitution lives in one place.
#pragma once
#include <QFont>

inline QFont mgUiFont(int pointSize, bool bold = false)
{
    QFont font(QStringLiteral("IPAPGothic"), pointSize, bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// Character height in pixels of a `pointSize` font on a screen of `dpi` dots
// per inch, rounded as the desktop rounds it: 9 pt is 12 px and 12 pt is
// 16 px at 96 dpi.
int mgFontPixelHeight(int pointSize, int dpi);

// The interface face with that pixel height, for text drawn into pictures
// whose layout was made at 96 dpi but should follow the screen.
QFont mgUiPixelFont(int pointSize, int dpi, bool bold = false);
