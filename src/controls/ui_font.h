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
