// The timer an animated window runs its frames from, on the GUI thread: one
// shot at a time, precise, and each frame lasts at least its length on the
// platform's tick count however long its drawing took.
#pragma once
#include <cstdint>

#include <QObject>
#include <QTimer>

class CMgFrameTimer {
public:
    // Calls `onFrame` of `owner` whenever the timer fires.
    template<class Owner> CMgFrameTimer(Owner* owner, void (Owner::*onFrame)())
    {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, owner, onFrame);
    }

    // The tick count frames are timed on.
    static uint32_t now();

    // Fires once after `ms`.
    void start(uint32_t ms) { timer_.start(static_cast<int>(ms)); }
    void stop() { timer_.stop(); }

    // Marks the start of a frame's drawing.
    void beginFrame() { frameStart_ = now(); }
    // Fires once the frame begun last has lasted at least `minMs`.
    void nextFrameAfter(uint32_t minMs);

private:
    QTimer timer_;
    uint32_t frameStart_ = 0;
};
