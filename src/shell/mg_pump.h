// The message pump's tick: the toolkit's event loop waits for events, and
// this pump wakes it when the game's next 16 ms step is due, never earlier
// and never in a polling rhythm. Each wake runs the tick check (more than the
// tick interval since the last offered tick, in wrapping unsigned
// milliseconds), ticks the module with 1 while the frame may tick, and arms
// the one timer for the next due step (or leaves it running when it already
// fires then). While the frame may not tick (before the start-up step,
// inactive, in a modal loop, destroyed) no timer runs at all; the frame's
// tickingChanged() wakes the pump again. Neither does one run while the game
// rests (nothing would change until a message comes); the frame's
// gameNudged() ends that.
#pragma once
#include <QObject>
#include <QTimer>

#include "shell/tick_check.h"

class CMgFrame;

class CMgPump final : public QObject {
public:
    explicit CMgPump(CMgFrame& frame);

    // One wake: the tick check and, when due, a tick. Returns the
    // milliseconds to sleep until the next step is due, or -1: wait for
    // events only. A tick answering 0 destroys the frame.
    int runOnce();

    // Runs once now and arms the timer with the answer.
    void wake();

    // Wakes only when the game now wants its next step sooner than the timer
    // is armed for (a message ended its rest), so the stream of pointer moves
    // while playing costs no extra wake.
    void reconsider();

    // Milliseconds the timer is armed for; -1 when it is idle.
    int armedMs() const { return timer_.isActive() ? timer_.interval() : -1; }

private:
    CMgFrame& frame_;
    CMgTickCheck check_;
    QTimer timer_;
    bool ticking_ = false;  // a tick is running: never re-entered
};
