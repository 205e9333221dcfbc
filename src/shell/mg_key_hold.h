// One key held as a mouse button is held: Space plays the left button. The
// display server repeats a held key; this keeps one hold one press and one
// release, whichever way the repeats come:
// - marked as repeats by the toolkit (it saw the pair in its queue), or
//   presses only (servers that send no release while a key repeats): a
//   press while held changes nothing;
// - as a release and a press with the same timestamp, unmarked: the release
//   is held back until settle(), and a press with its timestamp cancels it.
// Qt-free: the caller passes what its key events say and acts on the edges.
#pragma once
#include <cstdint>

class CMgKeyHold {
public:
    // What the game is to see, in this order.
    struct Edges {
        bool up = false;
        bool down = false;
    };

    Edges press(uint64_t timestamp, bool autoRepeat);
    // Never an edge at once: a release that is not a repeat waits for
    // settle(), which the caller runs once the events queued with it are in.
    void release(uint64_t timestamp, bool autoRepeat);
    // The release held back, if one is: up when the key is really let go.
    Edges settle();
    // The key counts as let go now (the window lost the keyboard).
    Edges cancel();

    bool held() const { return held_; }
    bool releasePending() const { return releasePending_; }

private:
    bool held_ = false;
    bool releasePending_ = false;
    uint64_t releaseTime_ = 0;
};
