// Frames put straight into a real X window at one, two and three window
// pixels per picture pixel: the screen must show the picture's exact
// nearest-neighbour enlargement, at the placement's corner, after whole and
// partial puts and after an uncovered part is repainted. Run against a
// server with shared memory and (PQ_TEST_SERVER_WITHOUT_SHM=1) one started
// without the extension, where the same screen must come through the socket.
// Skipped when Xvfb is missing.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "common/processes.h"
#include "common/scratch_dir.h"
#include "common/virtual_display.h"
#include "platform/qt/xcb_window_painter.h"

namespace {

const QSize kPicture(90, 70);

bool withoutShm() { return std::getenv("PQ_TEST_SERVER_WITHOUT_SHM") != nullptr; }

class WindowPainterX11Test : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!onPath("Xvfb")) return;
        screenFolder = std::make_unique<ScratchDir>();
        std::vector<std::string> options;
        if (withoutShm()) options = {"-extension", "MIT-SHM"};
        display = std::make_unique<VirtualDisplay>(screenFolder->path(), QSize(640, 480), options);
        ::setenv("DISPLAY", display->name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::unsetenv("QT_SCALE_FACTOR");
        static int argc = 1;
        static char name[] = "window_painter_x11_test";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
    }
    // The application lets go of the server before the server ends.
    static void TearDownTestSuite()
    {
        delete app;
        display.reset();
        screenFolder.reset();
    }
    void SetUp() override
    {
        if (!display) GTEST_SKIP() << "Xvfb is needed for a real window";
        ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
    }

    // A native window of `size` at the screen's corner, shown and mapped.
    static std::unique_ptr<QWidget> window(QSize size)
    {
        auto w = std::make_unique<QWidget>();
        w->setAttribute(Qt::WA_NativeWindow);
        w->setAttribute(Qt::WA_OpaquePaintEvent);
        w->setGeometry(QRect(QPoint(0, 0), size));
        w->show();
        QElapsedTimer waited;
        waited.start();
        while (!w->windowHandle()->isExposed() && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return w;
    }

    // Waits until the screen's `area` shows `expected`; answers what it showed last.
    static QImage screenShows(const QRect& area, const QImage& expected)
    {
        QImage shown;
        QElapsedTimer waited;
        waited.start();
        do {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            shown = display->screen().copy(area).convertToFormat(QImage::Format_RGB32);
        } while (shown != expected && waited.elapsed() < 3000);
        return shown;
    }

    static QImage pattern(uint32_t seed)
    {
        QImage p(kPicture, QImage::Format_RGB32);
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                p.setPixel(x, y, 0xFF000000u | ((uint32_t(x * 37 + y * 101) * seed) & 0xFFFFFFu));
        return p;
    }

    static QImage enlarged(const QImage& p, int k)
    {
        return p.scaled(p.size() * k, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }

    static inline std::unique_ptr<ScratchDir> screenFolder;
    static inline std::unique_ptr<VirtualDisplay> display;
    static inline QApplication* app = nullptr;
};

TEST_F(WindowPainterX11Test, TheScreenShowsTheSharpEnlargementWherePlaced)
{
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(testing::Message() << k << " window pixels per picture pixel");
        const pq::Placement at{k, QPoint(7, 5)};
        const QRect onScreen(at.origin, kPicture * k);
        const auto w = window(onScreen.size() + QSize(14, 10));
        auto painter = pq::XcbWindowPainter::create(*w);
        ASSERT_NE(nullptr, painter);

        QImage picture = pattern(1);
        painter->put(picture, picture.rect(), at);
        painter->flush();
        EXPECT_EQ(!withoutShm(), painter->sharesMemory());
        ASSERT_EQ(enlarged(picture, k), screenShows(onScreen, enlarged(picture, k)));

        // Only the changed part is put; the rest stays as the first put left it.
        const QRect changed(13, 9, 21, 17);
        const QImage next = pattern(3);
        for (int y = changed.top(); y <= changed.bottom(); ++y)
            for (int x = changed.left(); x <= changed.right(); ++x)
                picture.setPixel(x, y, next.pixel(x, y));
        painter->put(picture, changed, at);
        painter->flush();
        ASSERT_EQ(enlarged(picture, k), screenShows(onScreen, enlarged(picture, k)));

        // Another window uncovered a part that does not start on a picture
        // pixel's edge (here: the part was painted over): it comes back whole.
        QImage black(kPicture, QImage::Format_RGB32);
        black.fill(Qt::black);
        const QRect uncovered(at.origin + QPoint(4 * k + 1, 3 * k + 2), QSize(10 * k + 1, 8 * k));
        painter->put(black, QRect(4, 3, 12, 11), at);
        xcb_expose_event_t expose{};
        expose.response_type = XCB_EXPOSE;
        expose.window = static_cast<xcb_window_t>(w->winId());
        expose.x = static_cast<uint16_t>(uncovered.x());
        expose.y = static_cast<uint16_t>(uncovered.y());
        expose.width = static_cast<uint16_t>(uncovered.width());
        expose.height = static_cast<uint16_t>(uncovered.height());
        EXPECT_TRUE(painter->repaintExposed("xcb_generic_event_t", &expose, picture, at));
        const QImage expected = enlarged(picture, k).copy(uncovered.translated(-at.origin));
        EXPECT_EQ(expected, screenShows(uncovered, expected));
    }
}

}  // namespace
