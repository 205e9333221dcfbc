// The interface font. The dialogs and controls were laid out for a Japanese
// proportional Gothic face; IPAPGothic stands in for it, and every font the
// program creates comes from here so the substitution is made once.
#pragma once
#include <QFont>

inline constexpr char kMgUiFontFamily[] = "IPAPGothic";

// The interface face at `pointSize` points (the toolkit converts with the
// screen's dots per inch).
QFont mgUiFont(int pointSize, bool bold = false);

// Character height in pixels of a `pointSize` font on a screen of `dpi` dots
// per inch, rounded as the desktop rounds it: 9 pt is 12 px and 12 pt is
// 16 px at 96 dpi.
int mgFontPixelHeight(int pointSize, int dpi);

// The interface face with that pixel height, for drawing into pictures whose
// layout was made for 96 dpi but should follow the screen.
QFont mgUiPixelFont(int pointSize, int dpi, bool bold = false);
