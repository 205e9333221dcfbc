// A frame around a recording game module on the offscreen platform, with a
// virtual clock, the screen's work area as the program installs it, and a
// temporary configuration folder (the record is never the user's own).
// ready() shows the frame and runs its start-up step.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/qt_test_app.h"
#include "controls/flex_button.h"
#include "dialogs/commands.h"
#include "platform/clock.h"
#include "platform/qt/work_area_qt.h"
#include "platform/work_area.h"
#include "records/temp_config_home.h"
#include "shell/mg_frame.h"
#include "shell/recording_game.h"

using Calls = std::vector<std::string>;

// The calls without those of repaints (Paint forwarded, then tick(0)), which
// come whenever events are handled.
inline Calls withoutPaints(Calls calls)
{
    std::erase(calls, "message 15");
    std::erase(calls, "tick 0");
    return calls;
}

// Lets a shown frame's opening run to its start-up step (or its failure):
// the fly-in's frames are timed on the virtual clock, which moves on here.
inline void runOpening(CMgFrame& frame, pq::VirtualClock& clock)
{
    for (int i = 0; i < 3000 && !frame.initialised() && !frame.isHidden(); ++i) {
        clock.advance(20);
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Closes every modal dialog that opens while the object lives, as a player
// pressing OK would; keeps the text of each message box and the class of
// every other dialog.
class BoxCloser {
public:
    BoxCloser() { poll(); }
    std::vector<std::string> texts;
    std::vector<std::string> dialogs;

private:
    void poll()
    {
        QTimer::singleShot(5, &guard_, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text().toStdString());
                box->accept();
            } else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialogs.push_back(dialog->metaObject()->className());
                dialog->done(2);
            }
            poll();
        });
    }
    QObject guard_;
};

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        pq::setClock(&clock);
        pq::setWorkArea(&workArea);
        clock.set(1000);
    }
    void TearDown() override
    {
        frame.reset();
        pq::setWorkArea(nullptr);
        pq::setClock(nullptr);
    }

    void make(uint32_t packId = 0xFFFF)
    {
        frame.reset();
        auto g = std::make_unique<RecordingGame>(calls);
        game = g.get();
        game->startResult = startResult;
        game->usesPack = usesPack;
        frame = std::make_unique<CMgFrame>(std::move(g), packId);
    }
    // Shown and through the start-up step (or its failure), calls forgotten.
    void ready()
    {
        make();
        ASSERT_TRUE(frame->showFrame());
        runOpening(*frame, clock);
        calls.clear();
    }
    void send(uint32_t id, int x = 200, int y = 150)
    {
        frame->viewMessage(pq::Message{frame->view(), id, 0, pq::packPoint(x, y)});
    }
    void click(Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(200, 150), QPointF(200, 150), button,
                          button, Qt::NoModifier);
        QApplication::sendEvent(frame->view(), &press);
    }
    // Brings a ready frame to run state 0, 1 or 2 and forgets the calls.
    void enterState(int state)
    {
        if (state != klRunStopped) frame->setRunState(klRequestStart);
        if (state == klRunPaused) frame->setRunState(klRequestTogglePause);
        calls.clear();
    }
    bool stopChecked() const { return frame->stopButton()->isChecked(); }
    bool stopEnabled() const { return frame->stopButton()->isEnabled(); }

    QtAppFirst app;
    TempConfigHome home;
    pq::VirtualClock clock;
    pq::ScreenWorkArea workArea;
    int startResult = 0;
    int usesPack = 0;
    Calls calls;
    RecordingGame* game = nullptr;
    std::unique_ptr<CMgFrame> frame;
};
