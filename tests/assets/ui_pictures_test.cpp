// The interface pictures as the program finds them: every id the bar, the
// opening, the dialogs and the window icon ask for is compiled in with its
// size, its bits per pixel and its clear colour where the picture is drawn
// keyed.

#include "controls/ui_picture.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QString>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kKey = 0xFF00FF;    // clear in button pictures and the logo
constexpr QRgb kBlack = 0x000000;  // clear in the opening's lettering
constexpr QRgb kOpaque = 1;        // no clear colour

struct Expected {
    int id;
    int width;
    int height;
    int bits;
    QRgb clear;  // colour of the top-left pixel
};

const Expected kPictures[] = {
    {139, 24, 24, 8, kKey},       {138, 24, 24, 8, kKey},     {145, 24, 24, 8, kKey},  // start
    {141, 24, 24, 8, kKey},       {140, 24, 24, 8, kKey},     {146, 24, 24, 8, kKey},  // stop
    {137, 24, 24, 8, kKey},       {136, 24, 24, 8, kKey},     {144, 24, 24, 8, kKey},  // reset
    {135, 24, 24, 8, kKey},       {134, 24, 24, 8, kKey},  // high scores
    {157, 24, 24, 8, kKey},       {156, 24, 24, 8, kKey},  // help
    {143, 24, 24, 8, kKey},       {142, 24, 24, 8, kKey},  // version
    {133, 24, 24, 8, kKey},       {132, 24, 24, 8, kKey},  // exit
    {147, 125, 27, 8, kKey},                               // logo
    {159, 170, 66, 4, kBlack},    {160, 170, 66, 4, kBlack},  {161, 170, 66, 4, kBlack},
    {149, 328, 120, 8, kOpaque},  // banner
    {155, 350, 232, 8, kOpaque},  // score table
    {128, 256, 256, 32, kOpaque}, {152, 16, 16, 32, kOpaque}, {154, 32, 32, 32, kOpaque},
};

// Bits per pixel as stored: the BMP header's field, 32 for the PNG icons.
int storedBits(int id)
{
    QFile file(QStringLiteral(":/ui/%1").arg(id));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray head = file.read(30);
    if (head.startsWith("BM") && head.size() == 30) return uchar(head[28]) | uchar(head[29]) << 8;
    return head.startsWith("\x89PNG") ? 32 : 0;
}

TEST(UiPictures, EveryIdHasItsSizeDepthAndClearColour)
{
    for (const Expected& e : kPictures) {
        SCOPED_TRACE(e.id);
        const QImage image = mgUiImage(e.id);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), e.width);
        EXPECT_EQ(image.height(), e.height);
        EXPECT_EQ(storedBits(e.id), e.bits);
        if (e.clear != kOpaque) {
            EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFFu, e.clear);
        }
    }
}

TEST(UiPictures, ApplicationIconComesInEveryDesktopSize)
{
    const QList<QSize> sizes = mgUiIcon(128).availableSizes();
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon(QStringLiteral(":/ui/128-%1").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
    }
    // an icon drawn in one size only is still an icon
    EXPECT_EQ(mgUiIcon(154).availableSizes(), QList<QSize>{QSize(32, 32)});
}

TEST(UiPictures, UnknownIdIsANullImageAndAnEmptyIcon)
{
    EXPECT_TRUE(mgUiImage(9999).isNull());
    EXPECT_TRUE(mgUiIcon(9999).isNull());
}

}  // namespace

// Icons make pixmaps, which need the application object.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
