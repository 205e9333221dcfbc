// The game view on the offscreen platform: mouse events become the game's
// messages, a present shows the surface, posted messages arrive later, the
// pointer comes from mouse events, boxes.
#include <gtest/gtest.h>

#include <QCursor>
#include <QEnterEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <vector>

#include "common/qt_test_app.h"
#include "platform/clock.h"
#include "platform/qt/mg_view.h"
#include "platform/surface.h"
#include "platform/system_palette.h"

namespace {

namespace msg = pq::msg;

// A 400 x 300 view inside a shown window, on a virtual clock, with every message the view hands on
// collected. Messages caused by showing are cleared, so each test starts empty.
class GameViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pq::setClock(&clock);
        view()->setMessageHandler([this](const pq::Message& m) { seen.push_back(m); });
        window.show();
        QApplication::processEvents();
        seen.clear();
    }
    void TearDown() override { pq::setClock(nullptr); }

    void mouse(QEvent::Type type, Qt::MouseButton button, QPoint at, QPoint global = {})
    {
        // The held buttons are none on release and the button itself otherwise. global defaults to
        // the origin.
        QMouseEvent e(type, QPointF(at), QPointF(global), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
        QApplication::sendEvent(view(), &e);
    }
    std::vector<uint32_t> ids() const
    {
        std::vector<uint32_t> out;
        for (const pq::Message& m : seen) out.push_back(m.id);
        return out;
    }
    CMgView* view() { return view_; }

    // Members are built in declaration order, so the application exists before window and view_
    // and outlives both.
    QtAppFirst app;
    pq::VirtualClock clock;
    QWidget window;
    // window is view_'s Qt parent and deletes it.
    CMgView* view_ = new CMgView(400, 300, &window);
    std::vector<pq::Message> seen;
};

struct MouseCase {
    QEvent::Type type;
    Qt::MouseButton button;
    QPoint at;
    uint32_t id;
};

TEST_F(GameViewTest, MouseEventsBecomeMessagesWithSignedClientCoordinates)
{
    const MouseCase table[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, {10, 20}, msg::LButtonDown},
        {QEvent::MouseButtonRelease, Qt::LeftButton, {11, 21}, msg::LButtonUp},
        {QEvent::MouseButtonDblClick, Qt::LeftButton, {0, 0}, msg::LButtonDblClk},
        {QEvent::MouseButtonPress, Qt::RightButton, {399, 299}, msg::RButtonDown},
        {QEvent::MouseButtonRelease, Qt::RightButton, {398, 298}, msg::RButtonUp},
        {QEvent::MouseButtonDblClick, Qt::RightButton, {200, 150}, msg::RButtonDblClk},
        {QEvent::MouseMove, Qt::NoButton, {123, 45}, msg::MouseMove},
        // Dragged out of the view while held: the position goes on, signed.
        {QEvent::MouseMove, Qt::NoButton, {-5, 310}, msg::MouseMove},
    };
    // Each event must give exactly one message, from this view, with the position packed in lParam
    // and read back signed. The last row checks a negative x and a y past the view's 300 rows.
    for (const MouseCase& c : table) {
        seen.clear();
        mouse(c.type, c.button, c.at);
        ASSERT_EQ(1u, seen.size()) << c.id;
        EXPECT_EQ(c.id, seen[0].id);
        EXPECT_EQ(static_cast<pq::GameWindow*>(view()), seen[0].window);
        EXPECT_EQ(c.at.x(), pq::pointX(seen[0].lParam)) << c.id;
        EXPECT_EQ(c.at.y(), pq::pointY(seen[0].lParam)) << c.id;
    }
    seen.clear();
    mouse(QEvent::MouseButtonPress, Qt::MiddleButton, {5, 5});
    EXPECT_EQ(0u, seen.size());  // the game knows two buttons
}

TEST_F(GameViewTest, PresentShowsTheSurfaceAtEveryDepth)
{
    const pq::PixelFormat formats[] = {pq::PixelFormat::indexed8(), pq::PixelFormat::rgb555(),
                                       pq::PixelFormat::rgb565(), pq::PixelFormat::rgb24(),
                                       pq::PixelFormat::rgb32()};
    pq::SystemPalette palette;
    for (const pq::PixelFormat& f : formats) {
        auto back = pq::Surface::create(400, 300, f);
        // At 8 bits the left half takes index 4 and the right half 250. Other depths get a pattern
        // from x and y that varies from pixel to pixel.
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                back->setPixel(x, y,
                               f.bits == 8 ? static_cast<uint32_t>(x < 200 ? 4 : 250)
                                           : static_cast<uint32_t>(x * 977 + y * 131));
        std::vector<uint32_t> expected(400 * 300);
        // The expected colours come from the same conversion and palette, so the view must agree
        // with convertToRgb32 rather than with fixed colours.
        pq::convertToRgb32(*back, palette, expected.data(), 400);

        ASSERT_TRUE(view()->present(*back, palette, back->takeDamage())) << f.bits;
        const QImage shown = view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(QSize(400, 300), shown.size());
        // The points sample both halves and both corners.
        for (const QPoint p : {QPoint(0, 0), QPoint(199, 10), QPoint(200, 150), QPoint(399, 299)})
            EXPECT_EQ(expected[static_cast<size_t>(p.y()) * 400 + p.x()], shown.pixel(p))
                << f.bits << " bits at " << p.x() << "," << p.y();
    }
}

TEST_F(GameViewTest, OnlyARepaintTheSystemAsksForGoesToTheGame)
{
    auto back = pq::Surface::create(400, 300, pq::PixelFormat::rgb32());
    view()->present(*back, pq::systemPalette(), back->takeDamage());
    QApplication::processEvents();
    EXPECT_EQ(std::vector<uint32_t>{}, ids());  // its own picture: no Paint, no clock reset

    // repaint() paints at once, so the Paint is seen without processing events.
    view()->repaint();
    EXPECT_EQ(std::vector<uint32_t>{msg::Paint}, ids());
}

// The system asks for a corner; the game's answer changes a place far from
// it, which must reach the screen all the same.
TEST_F(GameViewTest, WhatTheGamePresentsWhenAskedShowsAlsoOutsideTheRepaint)
{
    auto back = pq::Surface::create(400, 300, pq::PixelFormat::rgb32());
    view()->present(*back, pq::systemPalette(), back->takeDamage());
    QApplication::processEvents();
    // The handler answers the Paint by presenting a white 10 x 10 square at 300,200, far from the
    // repainted 10 x 10 corner.
    view()->setMessageHandler([&](const pq::Message& m) {
        if (m.id != msg::Paint) return;
        back->fill({300, 200, 310, 210}, 0xFFFFFF);
        view()->present(*back, pq::systemPalette(), back->takeDamage());
    });
    view()->repaint(QRect(0, 0, 10, 10));
    // The toolkit repaints later what was asked for during a repaint.
    const QPoint place = view()->mapTo(&window, QPoint(305, 205));
    QRgb shown = 0;
    // This polls up to 100 times at 5 ms each. The alpha byte is masked off before comparing with
    // white.
    for (int tries = 0; tries < 100 && shown != 0xFFFFFFu; ++tries) {
        QTest::qWait(5);
        shown = window.screen()->grabWindow(window.winId()).toImage().pixel(place) & 0xFFFFFFu;
    }
    EXPECT_EQ(0xFFFFFFu, shown);
}

TEST_F(GameViewTest, PostedMessagesArriveAfterTheCurrentStep)
{
    view()->postMessage(pq::Message{view(), WM_MG_RESULT, 0, 0});
    // Posting never delivers on the spot.
    EXPECT_EQ(0u, seen.size());
    QApplication::processEvents();
    EXPECT_EQ(std::vector<uint32_t>{WM_MG_RESULT}, ids());
}

TEST_F(GameViewTest, ACloseRequestDestroysTheViewWhichThenRefusesPictures)
{
    view()->postMessage(pq::Message{view(), msg::Close, 0, 0});
    QApplication::processEvents();
    EXPECT_EQ(std::vector<uint32_t>{msg::Close}, ids());
    EXPECT_TRUE(view()->destroyed());
    EXPECT_FALSE(view()->isVisible());
    // After the close, a second destroy is refused, presenting fails, and a message posted later
    // is never delivered, so seen keeps only the close.
    EXPECT_FALSE(view()->destroy());

    auto back = pq::Surface::create(400, 300, pq::PixelFormat::rgb32());
    EXPECT_FALSE(view()->present(*back, pq::systemPalette(), back->takeDamage()));
    view()->postMessage(pq::Message{view(), WM_MG_RESULT, 0, 0});
    QApplication::processEvents();
    EXPECT_EQ(1u, seen.size());
}

TEST_F(GameViewTest, SystemPointerIsBlankWhileTheGameDrawsItsOwn)
{
    view()->showCursor(false);
    EXPECT_EQ(Qt::BlankCursor, view()->cursor().shape());
    view()->showCursor(true);
    EXPECT_EQ(Qt::ArrowCursor, view()->cursor().shape());
}

TEST_F(GameViewTest, PointerPositionComesFromMouseEventsAndTheServerOnlyOnLeaving)
{
    // The server pointer is put at 10,10, unlike the event's global 500,400. The view reports the
    // event's position, however much later it is asked.
    QCursor::setPos(10, 10);
    mouse(QEvent::MouseMove, Qt::NoButton, {50, 60}, {500, 400});
    clock.advance(1000);  // however long ago: no round trip while the view hears of it
    EXPECT_EQ(500, view()->cursorPos().x);
    EXPECT_EQ(400, view()->cursorPos().y);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view(), &leave);
    // Only after Leave does the view read the server pointer, giving 10.
    EXPECT_EQ(10, view()->cursorPos().x);

    view()->setCursorPos({30, 40});
    EXPECT_EQ(QPoint(30, 40), QCursor::pos());
}

TEST_F(GameViewTest, TheGameHearsWhereThePointerIsWhenItEntersOrIsAskedFor)
{
    // Local position 120,80 and global 620,480. The game gets a move with the local one, while
    // cursorPos takes the global one.
    QEnterEvent enter(QPointF(120, 80), QPointF(120, 80), QPointF(620, 480));
    QApplication::sendEvent(view(), &enter);
    ASSERT_EQ(std::vector<uint32_t>{msg::MouseMove}, ids());
    EXPECT_EQ(120, pq::pointX(seen[0].lParam));
    EXPECT_EQ(80, pq::pointY(seen[0].lParam));
    EXPECT_EQ(620, view()->cursorPos().x);

    seen.clear();
    const QPoint inside = view()->mapToGlobal(QPoint(33, 44));
    QCursor::setPos(inside);
    // reportPointer reads the real pointer and sends it in view coordinates: 33,44 after mapping
    // back.
    view()->reportPointer();
    ASSERT_EQ(std::vector<uint32_t>{msg::MouseMove}, ids());
    EXPECT_EQ(33, pq::pointX(seen[0].lParam));
    EXPECT_EQ(44, pq::pointY(seen[0].lParam));
}

struct BoxCase {
    pq::BoxIcon icon;
    QMessageBox::Icon shown;
};

TEST_F(GameViewTest, MessageBoxesAreModalWithCaptionTextAndIcon)
{
    const BoxCase table[] = {{pq::BoxIcon::Error, QMessageBox::Critical},
                             {pq::BoxIcon::Warning, QMessageBox::Warning},
                             {pq::BoxIcon::Information, QMessageBox::Information},
                             {pq::BoxIcon::None, QMessageBox::NoIcon}};
    for (const BoxCase& c : table) {
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // A zero timer runs inside the box's modal loop. It reads the box and accepts it, so
        // messageBox returns. A failed ASSERT here leaves only the lambda.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, box);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->accept();
        });
        // The text comes first, then the caption.
        view()->messageBox("強制終了しました", "ポロッタ", c.icon);
        EXPECT_EQ(QString("ポロッタ"), caption);
        EXPECT_EQ(QString("強制終了しました"), text);
        EXPECT_EQ(c.shown, icon);
    }
}

}  // namespace
