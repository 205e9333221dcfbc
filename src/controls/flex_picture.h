// One picture of one visual state of a CFlexButton: a bitmap drawn with one
// colour left out, or an icon drawn with its own transparency.
#pragma once
#include <cstdint>

#include <QPixmap>

struct CFlexPicture {
    QPixmap pixmap;          // keyed bitmap or icon, ready to draw
    uint32_t transparent{};  // colour value (red low) of the left-out pixels
    bool icon = false;
    int width = 0;
    int height = 0;
};
