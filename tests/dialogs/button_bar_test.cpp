// The button bar: where its buttons, separators and logo sit, its commands
// and tips, the homepage with its busy guard, and the fly-in's end and stop
// rules on a virtual clock.
#include <gtest/gtest.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>

#include "common/qt_test_app.h"
#include "controls/flex_button.h"
#include "controls/hover_tip.h"
#include "controls/widget_events.h"
#include "dialogs/button_bar.h"
#include "dialogs/commands.h"
#include "dialogs/fly_in.h"
#include "dialogs/separator.h"
#include "dialogs/strings.h"
#include "platform/clock.h"
#include "platform/url_opener.h"

namespace {

using namespace widget_events;

// Runs the event loop for `ms` of real time, moving the virtual clock on
// `pace` times as fast, or until `done`.
template<class Done> void runFor(pq::VirtualClock& clock, int ms, Done done, uint32_t pace = 4)
{
    // Each turn sleeps at least 1 ms of real time, moves the virtual clock on by pace and handles
    // events, so with the default pace of 4, 200 real ms give at most about 800 virtual ms. done
    // is checked before each turn.
    QElapsedTimer real;
    real.start();
    while (real.elapsed() < ms && !done()) {
        QThread::msleep(1);
        clock.advance(pace);
        QApplication::processEvents();
    }
}

class ButtonBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pq::setClock(&clock);
        frame->resize(400, 336);
        bar->setGeometry(0, 0, 400, CMgButtonBar::kHeight);
        view->setGeometry(0, 36, 400, 300);
        // The counter is the connection's context and is destroyed before the frame, so a ready
        // emitted while the fixture is torn down never reaches the lambda.
        QObject::connect(bar, &CMgButtonBar::ready, &counter, [this] { ++readies; });
        showActive(frame.get());
    }
    void TearDown() override { pq::setClock(nullptr); }

    QtAppFirst app;
    pq::VirtualClock clock;
    // The frame is held by a unique_ptr so a test can destroy it in the middle of the fly-in.
    std::unique_ptr<QWidget> frame = std::make_unique<QWidget>();
    CMgButtonBar* bar = new CMgButtonBar(frame.get());
    QWidget* view = new QWidget(frame.get());
    QObject counter;
    int readies = 0;
};

TEST_F(ButtonBarTest, ButtonsAndSeparatorsSitLeftToRight)
{
    // The buttons are 34 wide and touch each other: 5 + 34 = 39 and 39 + 34 = 73. Each 8-wide
    // separator adds 8, so Reset's right edge at 107 is followed by High Scores at 115, and 217 +
    // 8 = 225 for Exit.
    const std::pair<MgCommand, int> lefts[] = {
        {kCmdStart, 5},  {kCmdStop, 39},     {kCmdReset, 73}, {kCmdHighScores, 115},
        {kCmdHelp, 149}, {kCmdVersion, 183}, {kCmdExit, 225},
    };
    for (const auto& [id, left] : lefts) {
        ASSERT_NE(nullptr, bar->button(id)) << id;
        EXPECT_EQ(QRect(left, 4, 34, 30), bar->button(id)->geometry()) << id;
        // Until a fly-in ends, the buttons stay hidden.
        EXPECT_FALSE(bar->button(id)->isVisible()) << id;
    }
    EXPECT_EQ(CFlexButton::kCheck, bar->button(kCmdStop)->GetMode());
    EXPECT_EQ(CFlexButton::kPush, bar->button(kCmdStart)->GetMode());
    EXPECT_EQ(nullptr, bar->button(kCmdToggleStop));
    EXPECT_EQ(QRect(107, 4, 8, 30), bar->separator(0)->geometry());
    EXPECT_EQ(QRect(217, 4, 8, 30), bar->separator(1)->geometry());
    EXPECT_EQ(QLine(3, 0, 3, 30), bar->separator(0)->shadowLine());
    EXPECT_EQ(QLine(4, 0, 4, 30), bar->separator(0)->highlightLine());
    EXPECT_TRUE(bar->logo()->isVisible());
    EXPECT_EQ(QSize(125, 27), bar->logo()->size());
}

TEST_F(ButtonBarTest, LogoKeepsToTheRightEdgeButNotCloserThanEightToExit)
{
    // Exit's right edge is 259: the logo needs 259 + 8 + 125 + 2 = 394.
    const std::pair<int, QPoint> table[] = {
        {400, {273, 5}}, {394, {267, 5}}, {393, {267, 4}}, {300, {267, 4}}, {600, {473, 5}},
    };
    // Traced: at width 400 the logo sits at x 273, that is 400 - 125 - 2. From 393 down it stops
    // at 267 = 259 + 8 and moves up from y 5 to y 4.
    for (const auto& [width, at] : table) {
        bar->resize(width, CMgButtonBar::kHeight);
        EXPECT_EQ(at, bar->logo()->pos()) << width;
    }
}

TEST_F(ButtonBarTest, SeparatorPaintsShadowThenHighlight)
{
    CMgSeparator separator;
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(192, 192, 192));
    palette.setColor(QPalette::Dark, QColor(128, 128, 128));
    palette.setColor(QPalette::Light, QColor(255, 255, 255));
    separator.setPalette(palette);
    // A 30 by 8 rectangle lies flat, so the shadow runs along row 3 and the highlight along row 4,
    // while rows 2 and 5 keep the button colour.
    separator.setLine(QRect(0, 0, 30, 8));  // horizontal
    EXPECT_EQ(QLine(0, 3, 30, 3), separator.shadowLine());
    const QImage image = separator.grab().toImage();
    EXPECT_EQ(qRgb(128, 128, 128), image.pixel(0, 3));
    EXPECT_EQ(qRgb(128, 128, 128), image.pixel(29, 3));
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(15, 4));
    EXPECT_EQ(qRgb(192, 192, 192), image.pixel(15, 2));
    EXPECT_EQ(qRgb(192, 192, 192), image.pixel(15, 5));
}

TEST_F(ButtonBarTest, ButtonClicksBecomeCommandsAndHoverShowsTheirTips)
{
    std::vector<int> commands;
    QObject::connect(bar, &CMgButtonBar::command, &counter,
                     [&](int id) { commands.push_back(id); });
    // Stop is a check button, so the enter, press and release sequence leaves it checked as well
    // as sending its command.
    for (CFlexButton* button : {bar->button(kCmdStop), bar->button(kCmdExit)}) {
        button->show();
        enter(button, {5, 5});
        press(button, {5, 5});
        release(button, {5, 5});
    }
    QApplication::processEvents();
    EXPECT_EQ((std::vector<int>{kCmdStop, kCmdExit}), commands);
    EXPECT_TRUE(bar->button(kCmdStop)->isChecked());

    // With text id -1 and no delay, the tip takes its text from the button itself, and runFor
    // keeps the loop turning until the tip is visible or 200 ms pass.
    ShowHoverTip(bar->button(kCmdVersion), -1, 0);
    runFor(clock, 200, [] { return mgHoverTipWindow()->isVisible(); });
    EXPECT_EQ(QStringLiteral("バージョン情報 (F10)"), mgHoverTipWindow()->GetText());
    HideHoverTip();
}

// Notes where each opening runs; while it runs, the player clicks the logo
// again and the opener answers window messages, as a desktop's opener that
// waits for an answer may.
class ClickingOpener final : public pq::UrlOpener {
public:
    explicit ClickingOpener(CMgButtonBar* bar) : bar_(bar) {}
    bool open(const std::string& address) override
    {
        opened.push_back(address);
        threads.push_back(QThread::currentThread());
        // Records that the busy guard is already set while open runs.
        busyWhileOpening = CMgButtonBar::homepageBusy();
        // Clicks the logo again from inside open and handles events, so a click that arrives
        // during the opening is part of the test.
        press(bar_->logo(), {10, 10});
        QApplication::processEvents();
        return true;
    }

    std::vector<std::string> opened;
    std::vector<QThread*> threads;
    bool busyWhileOpening = false;

private:
    CMgButtonBar* bar_;
};

TEST_F(ButtonBarTest, LogoClickOpensTheHomepageOnTheInterfaceThreadOnceWhileAnOpeningRuns)
{
    ClickingOpener opener(bar);
    pq::setUrlOpener(&opener);
    press(bar->logo(), {10, 10});
    // The press only starts the opening: the guard is set straight away, before open has been
    // called.
    EXPECT_TRUE(CMgButtonBar::homepageBusy());
    press(bar->logo(), {10, 10});  // before the opening ran: turned away
    // Asking directly while busy is turned away too.
    bar->openHomepage();
    runFor(clock, 1000, [] { return !CMgButtonBar::homepageBusy(); });
    QApplication::processEvents();
    // Only one opening despite three extra attempts: the second press, openHomepage and the click
    // made inside open.
    EXPECT_EQ(std::vector<std::string>{mgString(kStrHomepage).toStdString()}, opener.opened);
    // open ran on the application object's thread.
    EXPECT_EQ(std::vector<QThread*>{QApplication::instance()->thread()}, opener.threads);
    EXPECT_TRUE(opener.busyWhileOpening);
    EXPECT_FALSE(CMgButtonBar::homepageBusy());
    EXPECT_EQ(Qt::PointingHandCursor, bar->logo()->cursor().shape());

    // Once the opening returned, the next click opens again.
    press(bar->logo(), {10, 10});
    runFor(clock, 1000, [] { return !CMgButtonBar::homepageBusy(); });
    EXPECT_EQ(2u, opener.opened.size());
    pq::setUrlOpener(nullptr);
}

TEST_F(ButtonBarTest, FlyInShowsTheButtonsAndIsReadyAfterItsMinimumTime)
{
    const uint32_t started = clock.tickCount();
    bar->startFlyIn(frame.get(), view->geometry());
    EXPECT_EQ(MgAnimationState::kRunning, bar->flyInState());
    uint32_t readyAt = 0;
    QObject::connect(bar, &CMgButtonBar::ready, &counter, [&] { readyAt = clock.tickCount(); });
    runFor(clock, 5000, [&] { return readies > 0; });

    ASSERT_EQ(1, readies);
    // Ready comes no sooner than the start delay plus the minimum time after startFlyIn.
    EXPECT_GE(readyAt - started, CMgFlyIn::kStartDelayMs + CMgFlyIn::kMinimumMs);
    EXPECT_EQ(MgAnimationState::kIdle, bar->flyInState());
    EXPECT_TRUE(bar->button(kCmdStart)->isVisible());
    EXPECT_TRUE(bar->button(kCmdExit)->isVisible());
    EXPECT_TRUE(bar->separator(1)->isVisible());
    // Another 100 ms of running shows that ready is emitted only once.
    runFor(clock, 100, [] { return false; });
    EXPECT_EQ(1, readies);
}

TEST_F(ButtonBarTest, FlyInPicturesArriveExactlyWhereTheButtonsShowThem)
{
    QCursor::setPos(-500, -500);
    bar->startFlyIn(frame.get(), view->geometry());
    // Long enough for every picture to arrive, too short to end the fly-in.
    runFor(
        clock, 600, [] { return false; }, 1);
    ASSERT_EQ(MgAnimationState::kRunning, bar->flyInState());
    const QImage arrived = frame->grab().toImage();
    runFor(clock, 5000, [&] { return readies > 0; });
    ASSERT_EQ(1, readies);
    const QImage finished = frame->grab().toImage();

    for (MgCommand id :
         {kCmdStart, kCmdStop, kCmdReset, kCmdHighScores, kCmdHelp, kCmdVersion, kCmdExit}) {
        const QRect place = bar->button(id)->geometry();
        // At each button's place, the arrived picture must match, pixel for pixel, what the shown
        // button draws.
        EXPECT_EQ(finished.copy(place), arrived.copy(place)) << id;
    }
    // The lettering shows on black, only where its shaking can take it.
    const QImage shown = arrived.copy(view->geometry());
    // The box starts at the least position mgLetteringPosition gives for a 400 by 300 view, (113,
    // 107), and is 4 wider and taller than 170 by 66 to cover the shake's range of 4.
    const QRect reach(113, 107, 170 + 4, 66 + 4);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) != 0) ++(reach.contains(x, y) ? inside : outside);
    EXPECT_GT(inside, 500);
    EXPECT_EQ(0, outside);
}

TEST_F(ButtonBarTest, ClosingTheFrameDuringTheFlyInStopsItQuietly)
{
    bar->startFlyIn(frame.get(), view->geometry());
    runFor(clock, 150, [] { return false; });
    ASSERT_EQ(MgAnimationState::kRunning, bar->flyInState());
    frame->close();
    // Closing the frame stops the fly-in at once, without waiting for a tick.
    EXPECT_EQ(MgAnimationState::kIdle, bar->flyInState());
    runFor(clock, 300, [] { return false; });
    EXPECT_EQ(0, readies);
    // The fly-in never finished, so the buttons stay hidden.
    EXPECT_TRUE(bar->button(kCmdStart)->isHidden());
}

TEST_F(ButtonBarTest, DestroyingTheFrameDuringTheFlyInPostsNothing)
{
    bar->startFlyIn(frame.get(), view->geometry());
    runFor(clock, 150, [] { return false; });
    // The bar is a child of the frame and goes with it, while the clock keeps running so any
    // pending fly-in step gets its chance to fire.
    frame.reset();
    runFor(clock, 300, [] { return false; });
    EXPECT_EQ(0, readies);
}

struct SlideCase {
    int target;
    int framesToArrive;
};

TEST(FlyInSlides, EveryButtonArrivesInAboutFifteenFrames)
{
    // From the start button's place (5) at a fifteenth of the target a frame.
    const SlideCase table[] = {{5, 0}, {39, 14}, {73, 14}, {115, 15}, {225, 15}};
    for (const SlideCase& c : table) {
        // Each step moves a fifteenth of the target from x 5. For target 39 the step is 2.6, and
        // 34 / 2.6 = 13.1 rounds up to 14 steps; for 115 the step is 7.67, and 110 / 7.67 = 14.3
        // rounds up to 15. Target 5 is already there, so it takes no steps.
        MgFlyInSlide slide{QPixmap(), 5.0, c.target, c.target * 0.06666666666666667};
        int frames = 0;
        while (mgAdvanceSlide(slide)) ++frames;
        EXPECT_EQ(c.framesToArrive, frames) << c.target;
        EXPECT_EQ(c.target, slide.x);
    }
}

TEST(FlyInLettering, ShakesAroundTheViewsCentre)
{
    // A fixed seed makes the 200 draws the same on every run.
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        const QPoint at = mgLetteringPosition(QSize(400, 300), random);
        EXPECT_GE(at.x(), 113);
        EXPECT_LE(at.x(), 117);
        EXPECT_GE(at.y(), 107);
        EXPECT_LE(at.y(), 111);
    }
}

}  // namespace
