// The real game in the desktop view, on a virtual clock: the start-up step
// unpacks the embedded pack, the pump's ticks show the title picture, and a
// click in the view starts a round.
#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <memory>

#include "shell/atlas_match.h"
#include "shell/mg_desktop_host.h"
#include "shell/qt_test_app.h"
#include "platform/clock.h"
#include "shell/game_window_qt.h"

namespace {

class RealRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pq::setClock(&clock);
        clock.set(5000);
        host = std::make_unique<CMgDesktopHost>(std::unique_ptr<CMgGame>(klCreateGame()));
        host->attach(*window.view(), window);
        window.view()->setMessageHandler([this](const pq::Message& m) { host->viewMessage(m); });
        window.show();
    }
    void TearDown() override
    {
        host.reset();
        pq::setClock(nullptr);
    }

    void runMs(int ms)
    {
        for (int i = 0; i < ms; ++i) {
            clock.advance(1);
            host->pumpTick();
            QApplication::processEvents();
        }
    }

    QtAppFirst app;
    pq::VirtualClock clock;
    pq::QtMainWindow window{400, 300};
    std::unique_ptr<CMgDesktopHost> host;
};

TEST_F(RealRunTest, TheTitleIsPresentedAndAClickStartsARound)
{
    const QImage atlas = loadShippedAtlas();
    ASSERT_FALSE(atlas.isNull());

    pq::QtGameView* view = window.view();
    view->postMessage(pq::Message{view, WM_MG_READY, 0, 0});
    runMs(300);
    ASSERT_TRUE(host->initialised());
    EXPECT_GE(view->presents(), 15);  // one picture per 16 ms step
    EXPECT_GT(matchingShare(view->picture(), atlas, kAtlasTitleTop), 0.9);
    EXPECT_FALSE(view->cursorShown());

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(200, 150), QPointF(200, 150),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    EXPECT_EQ(klRunRunning, host->runState());
    EXPECT_EQ(1u, host->totalClicks());
    runMs(500);
    EXPECT_LT(matchingShare(view->picture(), atlas, kAtlasTitleTop), 0.5);
}

}  // namespace
