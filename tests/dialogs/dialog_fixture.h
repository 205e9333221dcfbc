// What the dialog widget tests share: the toolkit, a process clock and URL
// opener the test controls, and a way to act inside a nested modal loop.
#pragma once
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <string>

#include "common/qt_test_app.h"
#include "platform/clock.h"
#include "platform/headless/recording_url_opener.h"
#include "records/records.h"
#include "runtime/runtime.h"
#include "sample_game.h"

class DialogTest : public ::testing::Test {
protected:
    DialogTest()
    {
        pq::setClock(&clock);
        pq::setUrlOpener(&opener);
    }
    ~DialogTest() override
    {
        pq::setUrlOpener(nullptr);
        pq::setClock(nullptr);
    }

    // Runs `act` on the next modal dialog of type T, from inside its loop.
    // Gives up (failing) when none has opened after `tries` turns of the loop.
    template<class T> static void onNextModal(std::function<void(T*)> act, int tries = 200)
    {
        QTimer::singleShot(1, [act, tries] {
            if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()))
                act(dialog);
            else if (tries > 0)
                onNextModal<T>(act, tries - 1);
            else
                ADD_FAILURE() << "no such modal dialog opened";
        });
    }

    QtAppFirst app;
    pq::VirtualClock clock;
    pq::RecordingUrlOpener opener;
    const GameDescription description = testDescription();
};
