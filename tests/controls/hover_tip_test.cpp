// The hover tip on a virtual clock: shown a while after the pointer comes
// onto a tip button, below the pointer image; a later show or a hide voids
// a pending one; it never takes the activation.
#include <gtest/gtest.h>

#include <QCursor>
#include <QFontMetrics>

#include "common/qt_test_app.h"
#include "controls/flex_tip_button.h"
#include "controls/hover_tip.h"
#include "controls/widget_events.h"
#include "platform/clock.h"

namespace {

using namespace widget_events;

// The strings hook turns a text id into "tip <id>", so each test can name the text it expects from
// the id alone, for example id 1000 gives "tip 1000".
QString tipText(int id) { return QStringLiteral("tip %1").arg(id); }

// One-shot timers due on a virtual clock, fired as it advances.
class VirtualTimers {
public:
    VirtualTimers()
    {
        pq::setClock(&clock);
        // The tip's timer is replaced by one that only records the due tick (now plus the delay),
        // the context and the callback; nothing fires until advance moves the clock on.
        mgSetHoverTipTimer([this](int delayMs, QObject* context, std::function<void()> fire) {
            pending.push_back(
                {clock.tickCount() + static_cast<uint32_t>(delayMs), context, std::move(fire)});
        });
    }
    ~VirtualTimers()
    {
        // Both hooks are undone so the next test starts without this object's clock or timer.
        mgSetHoverTipTimer(nullptr);
        pq::setClock(nullptr);
    }
    void advance(uint32_t ms)
    {
        clock.advance(ms);
        std::vector<Timer> due;
        // Due timers are moved out of the list before any fires, so a callback that schedules
        // another timer appends to pending without disturbing this walk; that new timer waits for
        // a later advance.
        std::erase_if(pending, [&](Timer& t) {
            // A timer is due once the clock reaches its tick exactly: with a 250 ms delay,
            // advancing 249 leaves it pending and the next 1 fires it.
            if (clock.tickCount() < t.due) return false;
            due.push_back(std::move(t));
            return true;
        });
        // The context is a QPointer, which becomes null when its object is destroyed, so a timer
        // whose context has gone is dropped without firing.
        for (Timer& t : due)
            if (t.context) t.fire();
    }

private:
    struct Timer {
        uint32_t due;
        QPointer<QObject> context;
        std::function<void()> fire;
    };
    pq::VirtualClock clock;
    std::vector<Timer> pending;
};

class HoverTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mgSetHoverTipStrings(tipText);
        window.resize(200, 60);
        first->setGeometry(5, 4, 34, 30);
        second->setGeometry(39, 4, 34, 30);
        showActive(&window);
        QCursor::setPos(window.mapToGlobal(QPoint(20, 20)));
    }
    void TearDown() override
    {
        // Any tip still up is hidden so it cannot carry over into the next test.
        HideHoverTip();
        mgSetHoverTipStrings(nullptr);
    }
    // The null check covers the time before any tip window has been made.
    bool tipShown() const { return mgHoverTipWindow() && mgHoverTipWindow()->isVisible(); }

    QtAppFirst app;
    VirtualTimers timers;
    QWidget window;
    CFlexTipButton* first = new CFlexTipButton(&window, CFlexButton::kPush, 1000);
    CFlexTipButton* second = new CFlexTipButton(&window, CFlexButton::kPush, 1001);
};

TEST_F(HoverTipTest, ShowsTheButtonsTextBelowThePointerAfterTheDelay)
{
    enter(first, {5, 5});
    timers.advance(249);
    EXPECT_FALSE(tipShown());
    timers.advance(1);
    ASSERT_TRUE(tipShown());

    CHoverTip* tip = mgHoverTipWindow();
    EXPECT_EQ(QStringLiteral("tip 1000"), tip->GetText());
    const QSize text = QFontMetrics(tip->font()).size(Qt::TextSingleLine, tip->GetText());
    const MgPointerImage arrow = mgArrowPointerImage();
    const QPoint pointer = QCursor::pos();
    // The expected top is the pointer's y plus the arrow image's height less its hot spot, so the
    // tip starts just under the drawn arrow; its size is the single-line text size padded by 6 by
    // 4.
    EXPECT_EQ(
        QRect(QPoint(pointer.x(), pointer.y() + arrow.height - arrow.hotSpotY), text + QSize(6, 4)),
        tip->geometry());
    // Shown without taking the activation or the focus.
    EXPECT_TRUE(window.isActiveWindow());
    EXPECT_EQ(Qt::NoFocus, tip->focusPolicy());

    leave(first);
    EXPECT_FALSE(tipShown());
}

TEST_F(HoverTipTest, MovingToTheNextButtonOvertakesThePendingTip)
{
    enter(first, {5, 5});
    timers.advance(100);
    leave(first);
    enter(second, {5, 5});
    // Trace: first entered at tick 0, due at 250; second entered at 100, due at 350. Reaching 250
    // shows nothing, and reaching 350 shows the second button's text.
    timers.advance(150);  // the first button's timer: overtaken
    EXPECT_FALSE(tipShown());
    timers.advance(100);
    ASSERT_TRUE(tipShown());
    EXPECT_EQ(QStringLiteral("tip 1001"), mgHoverTipWindow()->GetText());
}

TEST_F(HoverTipTest, LeavingOrHidingBeforeTheDelayShowsNothing)
{
    enter(first, {5, 5});
    timers.advance(200);
    leave(first);
    timers.advance(100);
    EXPECT_FALSE(tipShown());

    // A tip scheduled for 250 ms and hidden at once stays hidden even after its due tick has
    // passed.
    ShowHoverTip(second, 42, 250);
    HideHoverTip();
    timers.advance(300);
    EXPECT_FALSE(tipShown());
}

TEST_F(HoverTipTest, ExplicitTextIdAndMissingStrings)
{
    // Even a zero delay goes through the timer, so advance(0) is what fires it.
    ShowHoverTip(first, 1010, 0);
    timers.advance(0);
    EXPECT_EQ(QStringLiteral("tip 1010"), mgHoverTipWindow()->GetText());

    mgSetHoverTipStrings(nullptr);
    // With no strings hook and id -1, the tip still shows, with empty text.
    ShowHoverTip(first, -1, 0);
    timers.advance(0);
    EXPECT_TRUE(tipShown());
    EXPECT_EQ(QString(), mgHoverTipWindow()->GetText());
}

}  // namespace
