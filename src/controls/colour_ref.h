// Colours as the program's tables give them: 32-bit values with red in the
// low byte, then green, then blue (0x00BBGGRR). Qt's QRgb keeps blue low.
#pragma once
#include <cstdint>

#include <QColor>

constexpr QRgb mgRgbFromColourRef(uint32_t ref)
{
    return qRgb(static_cast<int>(ref & 0xFFu), static_cast<int>((ref >> 8) & 0xFFu),
                static_cast<int>((ref >> 16) & 0xFFu));
}

constexpr uint32_t mgColourRefFromRgb(QRgb rgb)
{
    return static_cast<uint32_t>(qRed(rgb)) | static_cast<uint32_t>(qGreen(rgb)) << 8 |
           static_cast<uint32_t>(qBlue(rgb)) << 16;
}
