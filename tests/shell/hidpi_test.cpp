// On a screen scaled by 2 the view shows each game pixel as a sharp 2 x 2
// block: the picture is enlarged without smoothing.
#include <gtest/gtest.h>

#include <QImage>

#include "common/qt_test_app.h"
#include "platform/qt/mg_view.h"
#include "platform/surface.h"
#include "platform/system_palette.h"

namespace {

TEST(HiDpiTest, EveryGamePixelBecomesASharpBlock)
{
    ensureQtApp();
    CMgView view(400, 300);
    view.show();
    auto back = pq::Surface::create(400, 300, pq::PixelFormat::rgb32());
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            back->setPixel(x, y, static_cast<uint32_t>((x + y) % 2 ? 0xFFFFFF : 0x000000));
    // A checkerboard is used, so any smoothing would blend the black and white neighbours into
    // grey.
    ASSERT_TRUE(view.present(*back, pq::systemPalette(), back->takeDamage()));
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // At ratio 2 the 400 x 300 picture grabs as 800 x 600 device pixels.
    ASSERT_EQ(2.0, shown.devicePixelRatio());
    ASSERT_EQ(QSize(800, 600), shown.size());
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(123, 45), QPoint(399, 299)}) {
        // Game pixel p covers device pixels 2p and 2p + 1 in each direction. All four must equal
        // the checkerboard colour, with full alpha.
        const QRgb expected = shown.pixel(2 * p.x(), 2 * p.y());
        EXPECT_EQ((p.x() + p.y()) % 2 ? 0xFFFFFFFFu : 0xFF000000u, expected)
            << p.x() << "," << p.y();
        EXPECT_EQ(expected, shown.pixel(2 * p.x() + 1, 2 * p.y()));
        EXPECT_EQ(expected, shown.pixel(2 * p.x(), 2 * p.y() + 1));
        EXPECT_EQ(expected, shown.pixel(2 * p.x() + 1, 2 * p.y() + 1));
    }
}

}  // namespace
