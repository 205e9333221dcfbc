// One key held as a mouse button is held: Space plays the left button. The
// display server repeats a held key; this keeps one hold one press and one
// release, whichever way the repeats come:
// - marked as repeats by the toolkit (it saw the pair in its queue), or
//   presses only (servers that send no release while a key repeats): a
//   press while held changes nothing;
// - as a release and a press with the same timestamp, unmarked: the release
//   is held back until the caller knows whether the key is still down, and a
//   press with its timestamp is the repeat's and changes nothing; also when
//   it comes in after the server said the key is up (let go just then).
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
    // Never an edge at once: a release that is not a repeat waits. While the
    // key is still down the caller leaves it waiting (the repeat's press
    // ends it); keyUp() when the server says the key is up; settle() when
    // there is nobody to ask, once the events queued with it are in.
    void release(uint64_t timestamp, bool autoRepeat);
    // The release held back, if one is: up when the key is really let go.
    Edges settle();
    // As settle(), the key known to be up: a press with the release's
    // timestamp that comes in later is the repeat's, not a new hold.
    Edges keyUp();
    // The key counts as let go now (the window lost the keyboard).
    Edges cancel();

    bool held() const { return held_; }
    bool releasePending() const { return releasePending_; }

private:
    bool held_ = false;
    bool releasePending_ = false;
    uint64_t releaseTime_ = 0;
    // A settled release whose repeat's press may still be on its way.
    bool releaseSettled_ = false;
};
