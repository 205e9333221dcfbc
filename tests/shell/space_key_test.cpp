// Space over the frame as the left button, with the toolkit's key events:
// a repeat whose press comes in long after its release (a busy program)
// stays one hold as long as the server says the key is down, and Space on
// another window is that window's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "common/qt_test_app.h"
#include "shell/mg_space_key.h"

namespace {

// A key event as the window gets it; "drain" runs the events posted since.
struct Step {
    char kind;  // 'p' press, 'r' release, 'd' drain the event queue
    uint64_t time = 0;
    bool autoRepeat = false;
    bool serverSaysDown = false;  // for a release: Space at the server after it
};

class SpaceKeyTest : public ::testing::Test, public QtAppFirst {
protected:
    // The edges the game sees, "D" down and "U" up, in order.
    std::string play(const std::vector<Step>& steps, QWidget* target = nullptr,
                     bool serverKnown = true)
    {
        std::string seen;
        std::optional<bool> down;
        CMgSpaceKey space(
            &frame, [&](bool isDown) { seen += isDown ? 'D' : 'U'; },
            [&] { return serverKnown ? down : std::nullopt; });
        for (const Step& s : steps) {
            if (s.kind == 'd') {
                QCoreApplication::processEvents();
                continue;
            }
            down = s.serverSaysDown;
            QKeyEvent key(s.kind == 'p' ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Space,
                          Qt::NoModifier, QStringLiteral(" "), s.autoRepeat);
            key.setTimestamp(s.time);
            QApplication::sendEvent(target ? target : &view, &key);
        }
        QCoreApplication::processEvents();
        return seen;
    }

    QWidget frame;
    QWidget view{&frame};
};

// A widget that counts the key presses that reach it.
class KeyCounter : public QWidget {
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++presses; }
};

TEST_F(SpaceKeyTest, ARepeatIsOneHoldHoweverLateItsPressComesIn)
{
    const struct {
        const char* what;
        std::vector<Step> steps;
        const char* seen;
    } cases[] = {
        {"the repeat's press comes in after the queue was drained",
         {{'p', 10},
          {'r', 500, false, true},
          {'d'},
          {'p', 500},
          {'r', 540, false, true},
          {'d'},
          {'p', 540},
          {'r', 700, false, false}},
         "DU"},
        {"marked repeats", {{'p', 10}, {'r', 500, true, true}, {'p', 500, true}, {'r', 700}}, "DU"},
        {"let go just after a repeat", {{'p', 10}, {'r', 500}, {'p', 500}, {'p', 900}}, "DUD"},
        {"let go and pressed again before the server was asked",
         {{'p', 10}, {'r', 500, false, true}, {'p', 520}, {'r', 600}},
         "DUDU"},
    };
    for (const auto& c : cases) EXPECT_EQ(play(c.steps), c.seen) << c.what;
}

TEST_F(SpaceKeyTest, WithNoServerToAskTheReleaseWaitsForTheQueue)
{
    EXPECT_EQ("DU", play({{'p', 10}, {'r', 500}, {'p', 500}, {'r', 700}}, nullptr, false));
    EXPECT_EQ("DU", play({{'p', 10}, {'r', 90}}, nullptr, false));
}

TEST_F(SpaceKeyTest, AnotherWindowsSpaceIsItsOwn)
{
    KeyCounter other;
    EXPECT_EQ("", play({{'p', 10}, {'r', 90}}, &other));
    EXPECT_EQ(1, other.presses);
}

}  // namespace
