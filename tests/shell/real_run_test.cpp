// The real game in the frame, on a virtual clock: the start-up step unpacks
// the embedded pack, the pump's ticks show the title picture, and a click in
// the view starts a round.
#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <memory>

#include "common/qt_test_app.h"
#include "platform/clock.h"
#include "records/temp_config_home.h"
#include "shell/atlas_match.h"
#include "shell/frame_fixture.h"
#include "shell/mg_frame.h"
#include "shell/mg_pump.h"

namespace {

class RealRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pq::setClock(&clock);
        clock.set(5000);
    }
    void TearDown() override
    {
        pump.reset();
        frame.reset();
        pq::setClock(nullptr);
    }

    // Sleeps as long as the pump asks, handling events in between.
    void runMs(uint32_t ms)
    {
        const uint32_t until = clock.timeMs() + ms;
        while (clock.timeMs() < until) {
            const int sleep = pump->runOnce();
            clock.advance(sleep > 0 ? static_cast<uint32_t>(sleep) : 1);
            QApplication::processEvents();
        }
    }

    QtAppFirst app;
    TempConfigHome home;
    pq::VirtualClock clock;
    std::unique_ptr<CMgFrame> frame =
        std::make_unique<CMgFrame>(std::unique_ptr<CMgGame>(klCreateGame()));
    std::unique_ptr<CMgPump> pump = std::make_unique<CMgPump>(*frame);
};

TEST_F(RealRunTest, TheTitleIsPresentedAndAClickStartsARound)
{
    const QImage atlas = loadShippedAtlas();
    ASSERT_FALSE(atlas.isNull());

    ASSERT_TRUE(frame->showFrame());
    runOpening(*frame, clock);
    ASSERT_TRUE(frame->initialised());
    runMs(300);
    CMgView* view = frame->view();
    EXPECT_GT(matchingShare(view->picture(), atlas, kAtlasTitleTop), 0.9);

    // The title waits for a click: the pump sleeps and nothing is presented...
    const int presents = view->presents();
    EXPECT_EQ(-1, pump->runOnce());
    runMs(300);
    EXPECT_EQ(presents, view->presents());
    // ...until the pointer moves, which the game's own pointer follows.
    const QImage before = view->picture();
    const QPointF inside(120, 90);
    QMouseEvent move(QEvent::MouseMove, inside, view->mapToGlobal(inside), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QApplication::processEvents();  // the nudge wakes the pump, which runs the step
    EXPECT_NE(before, view->picture());
    EXPECT_EQ(-1, pump->armedMs());  // and the title rests again

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(200, 150), QPointF(200, 150),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    EXPECT_EQ(klRunRunning, frame->runState());
    runMs(500);
    EXPECT_LT(matchingShare(view->picture(), atlas, kAtlasTitleTop), 0.5);
}

}  // namespace
