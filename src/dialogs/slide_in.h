// The high-score table's slide-in as a schedule: after a 150 ms wait, twelve
// frames of at least 20 ms each copy a growing top part of the table into the
// bottom of a black buffer (top 215, 198, ... 28; 17, 34, ... 204 rows), and
// then the whole table is shown. The owner asks what is due whenever its
// timer fires; nothing here draws or sleeps.
#pragma once
#include <cstdint>

#include "dialogs/animation_state.h"

struct MgSlideFrame {
    int top = 0;   // where the copied rows go in the buffer
    int rows = 0;  // how many rows from the top of the table
};

class CMgSlideIn {
public:
    static constexpr uint32_t kStartDelayMs = 150;
    static constexpr uint32_t kFrameMs = 20;
    static constexpr int kFrames = 12;
    static constexpr int kStep = 17;
    static constexpr int kFirstTop = 215;

    enum class Due {
        kNothing,     // wait (or idle)
        kFrame,       // draw frame() now
        kWholeTable,  // show the whole table: the slide has ended (state 0)
        kStopped,     // a stop was asked for: the slide ended without the table (state 0)
    };

    // Starts at `now`; false when a slide already runs or waits for its stop.
    bool start(uint32_t now);
    // A close while running: the next advance() ends the slide, drawing no
    // more frames and never the whole table.
    void requestStop() { state_.requestStop(); }

    Due advance(uint32_t now);
    MgSlideFrame frame() const;  // the frame advance() last asked for
    uint32_t msUntilDue(uint32_t now) const;
    int state() const { return state_.value(); }

private:
    CMgAnimationState state_;
    int frameIndex_ = -1;     // -1 during the first wait
    uint32_t waitStart_ = 0;  // when the wait or the current frame began
};
