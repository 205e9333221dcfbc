// The desktop build's fallback loader end to end: a picture the own reader
// refuses is decoded by the toolkit and drawn transparent where it is magenta.
#include <QImage>

#include <fstream>

#include "graphics/graphics_fixture.h"
#include "platform/qt/image_loader_qt.h"

namespace {

class DesktopLoaderTest : public GraphicsTest {
protected:
    // The fixture itself installs nothing; each test installs this loader before it initialises
    // the display.
    pq::QtImageLoader loader_;
};

TEST_F(DesktopLoaderTest, NonIndexedPictureLoadsWithTheMagentaKey)
{
    QImage picture(3, 2, QImage::Format_RGB888);
    picture.fill(QColor(255, 0, 255));
    picture.setPixelColor(1, 0, QColor(10, 20, 30));
    const std::string file = path("button.bmp");
    // The own reader refuses this 24-bit BMP, so the load goes through the Qt loader and is keyed
    // on magenta.
    ASSERT_TRUE(picture.save(QString::fromStdString(file), "BMP"));  // 24 bits

    pq::setImageLoader(&loader_);
    useDepth(16);
    initDisplay();
    ASSERT_EQ(klLoadObject(file.c_str()), 1) << lastBox();
    const klObject& entry = klObjectTable[1];
    EXPECT_EQ(entry.keyColour, klMagenta);
    EXPECT_EQ(entry.surface->width(), 3);
    // At 16 bits magenta converts to 0xF81F, the same key the fake loader produced in the objects
    // tests.
    EXPECT_EQ(entry.surface->colorKeyLow(), 0xF81Fu);

    klDrawObject(0, 0, 1, 0, 0, 3, 2);
    const pq::Surface* back = klDrawBackSurface();
    // Both magenta corners are skipped as keyed pixels, leaving the back surface at 0.
    EXPECT_EQ(back->pixel(0, 0), 0u);
    EXPECT_EQ(back->pixel(1, 0), (1u << 11) | (5u << 5) | 3u);  // 10, 20, 30 cut to 5-6-5
    EXPECT_EQ(back->pixel(2, 1), 0u);
}

TEST_F(DesktopLoaderTest, UndecodableFilesGiveNone)
{
    pq::setImageLoader(&loader_);
    initDisplay();
    const std::string junk = path("junk.png");
    std::ofstream(junk) << "not a picture";
    // The display's device is passed directly. A file Qt can't decode and a file that doesn't
    // exist both give a null bitmap.
    EXPECT_EQ(klDrawLoadBitmap(klDrawDisplay.device.get(), junk.c_str(), 0, 0), nullptr);
    EXPECT_EQ(klDrawLoadBitmap(klDrawDisplay.device.get(), path("missing.png").c_str(), 0, 0),
              nullptr);
}

}  // namespace
