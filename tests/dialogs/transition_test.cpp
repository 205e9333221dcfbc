// The transition: its square and tables against worked examples, and its
// run over a stand-in screen copy: done only after a complete run, every
// figure erased again at the end, nothing after an early close.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include "common/qt_test_app.h"
#include "dialogs/transition.h"

namespace {

TEST(TransitionTables, DefaultFrameSizeGivesTheSquareAroundIt)
{
    // The 406 x 361 window the record's default position assumes.
    const MgEdges target{100, 200, 506, 561};
    const MgTransitionTables t = mgTransitionTables(target);
    EXPECT_EQ((MgEdges{-1, 76, 608, 685}), t.capture);  // S = 609: 101 left, 124 above
    EXPECT_EQ((MgEdges{101, 124, 507, 485}), t.targetInSquare);
    const MgEdges last = t.growRects[31];
    EXPECT_EQ(target, (MgEdges{last.left + t.capture.left, last.top + t.capture.top,
                               last.right + t.capture.left, last.bottom + t.capture.top}));
    // Rectangle g has (g + 1) / 32 of the target's size, centred on it.
    EXPECT_EQ((MgEdges{297, 298, 309, 309}), t.growRects[0]);
    EXPECT_EQ((MgEdges{202, 214, 405, 394}), t.growRects[15]);
}

TEST(TransitionTables, SquareTargetTurnsFromTheCornersAndShrinksToTheCentre)
{
    const MgTransitionTables t = mgTransitionTables({0, 0, 200, 200});
    EXPECT_EQ((MgEdges{-50, -50, 250, 250}), t.capture);
    EXPECT_EQ((std::array<int, 4>{135, 45, -45, -135}), t.cornerAngles);
    // Quad 0 is the square 1.5 times the target, corners on its diagonals.
    EXPECT_EQ((MgQuad{{{43, 43}, {256, 43}, {256, 256}, {43, 256}}}), t.spinQuads[0]);
    // Each next quad is turned 11 degrees; quad 44 is 1/45 of quad 0.
    EXPECT_EQ((MgQuad{{{67, 28}, {271, 67}, {232, 271}, {28, 232}}}), t.spinQuads[1]);
    for (const MgPointXY& p : t.spinQuads[44]) {
        EXPECT_NEAR(150, p.x, 4);
        EXPECT_NEAR(150, p.y, 4);
    }
}

TEST(TransitionTables, FrameLengths)
{
    const uint32_t slowing[] = {22, 21, 21, 20, 19, 19, 18, 17, 5, 5};
    for (int f = 0; f < kMgSpinFrames; ++f) EXPECT_EQ(8u, mgTransitionFrameMs(f)) << f;
    for (int g = 0; g < 10; ++g) EXPECT_EQ(slowing[g], mgTransitionFrameMs(kMgSpinFrames + g)) << g;
    EXPECT_EQ(5u, mgTransitionFrameMs(kMgSpinFrames + kMgGrowFrames - 1));
}

// A transition over a made-up screen, so it runs on any platform.
class PaintedTransition : public CMgTransitionDlg {
public:
    using CMgTransitionDlg::CMgTransitionDlg;
    QImage screen;

protected:
    QImage captureScreen(const QRect& square) override
    {
        screen = QImage(square.size(), QImage::Format_RGB32);
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                screen.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        return screen;
    }
};

template<class Done> void runFor(int ms, Done done)
{
    QElapsedTimer real;
    real.start();
    while (real.elapsed() < ms && !done()) {
        QThread::msleep(1);
        QApplication::processEvents();
    }
}

class TransitionRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&transition, &CMgTransitionDlg::done, &counter, [this] { ++dones; });
    }

    QtAppFirst app;
    PaintedTransition transition{QRect(100, 100, 120, 90)};
    QObject counter;
    int dones = 0;
};

TEST_F(TransitionRun, CompleteRunErasesEveryFigureAndIsDone)
{
    transition.start();
    EXPECT_EQ(CMgAnimationState::kRunning, transition.transitionState());
    EXPECT_EQ(QRect(70, 55, 180, 180), transition.geometry());  // S = 180
    runFor(200, [] { return false; });
    EXPECT_NE(transition.screen, transition.screenCopy());  // figures on it
    runFor(3000, [this] { return dones > 0; });

    ASSERT_EQ(1, dones);
    EXPECT_EQ(CMgAnimationState::kIdle, transition.transitionState());
    EXPECT_EQ(transition.screen, transition.screenCopy());
    EXPECT_FALSE(transition.isVisible());
}

TEST_F(TransitionRun, ClosingEarlyStopsItAndNothingFollows)
{
    transition.start();
    runFor(100, [] { return false; });
    transition.close();
    EXPECT_EQ(CMgAnimationState::kIdle, transition.transitionState());
    runFor(1200, [] { return false; });
    EXPECT_EQ(0, dones);
}

TEST_F(TransitionRun, ModalRunReturnsWhenClosed)
{
    QTimer::singleShot(100, &transition, [this] { transition.close(); });
    transition.run();
    EXPECT_EQ(CMgAnimationState::kIdle, transition.transitionState());
    QApplication::processEvents();
    EXPECT_EQ(0, dones);
}

TEST(TransitionWithoutCapture, IsDoneAtOnceWithoutShowing)
{
    QtAppFirst app;
    // The offscreen platform lets nobody read the screen.
    CMgTransitionDlg transition(QRect(0, 0, 406, 361));
    int dones = 0;
    QObject::connect(&transition, &CMgTransitionDlg::done, [&] { ++dones; });
    transition.run();
    QApplication::processEvents();
    EXPECT_EQ(1, dones);
    EXPECT_FALSE(transition.isVisible());
}

}  // namespace
