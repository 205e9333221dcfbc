// The one integer an animated window (fly-in, slide-in, transition) shares
// with the code that draws its frames. Frames run on the GUI thread; a close
// while running asks for a stop, and a stopped animation posts nothing.
#pragma once
#include <cstdint>

class CMgAnimationState {
public:
    static constexpr int kIdle = 0;
    static constexpr int kRunning = 1;
    static constexpr int kStopRequested = 2;

    int value() const { return value_; }
    bool running() const { return value_ == kRunning; }
    bool stopRequested() const { return value_ == kStopRequested; }

    // False when an animation already runs or waits for its stop.
    bool begin()
    {
        if (value_ != kIdle) return false;
        value_ = kRunning;
        return true;
    }
    void requestStop()
    {
        if (value_ == kRunning) value_ = kStopRequested;
    }
    void end() { value_ = kIdle; }

private:
    int value_ = kIdle;
};

// Milliseconds still to wait so that a frame begun at `frameStart` lasts at
// least `minMs`, on a wrapping millisecond clock.
constexpr uint32_t mgMsLeftInFrame(uint32_t frameStart, uint32_t now, uint32_t minMs)
{
    const uint32_t spent = now - frameStart;
    return spent >= minMs ? 0 : minMs - spent;
}
