// Telling which picture of the atlas fills the game area: the share of the
// 400 x 300 pixels shown that equal the atlas's pixels of a full-area
// picture (title at row 940, play background at row 640).
#pragma once
#include <QImage>
#include <cstdlib>
#include <string>

inline constexpr int kAtlasPlayTop = 640;
inline constexpr int kAtlasTitleTop = 940;

// The shipped atlas, read from the source tree.
inline QImage loadShippedAtlas()
{
    const char* source = std::getenv("PQ_TEST_SOURCE_DIR");
    return QImage(
        QString::fromStdString(std::string(source ? source : ".") + "/resources/pack/all.bmp"));
}

inline double matchingShare(const QImage& shown, const QImage& atlas, int atlasTop)
{
    if (shown.width() < 400 || shown.height() < 300) return 0.0;
    int same = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            same += (shown.pixel(x, y) & 0xFFFFFFu) == (atlas.pixel(x, atlasTop + y) & 0xFFFFFFu);
    return same / (400.0 * 300.0);
}
