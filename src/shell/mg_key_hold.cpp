#include "shell/mg_key_hold.h"

CMgKeyHold::Edges CMgKeyHold::press(uint64_t timestamp, bool autoRepeat)
{
    if (releasePending_ && timestamp == releaseTime_) {  // the pair of one repeat
        releasePending_ = false;
        return {};
    }
    Edges edges = settle();  // a release of its own before this press
    if (autoRepeat || held_) return edges;
    held_ = true;
    edges.down = true;
    return edges;
}

void CMgKeyHold::release(uint64_t timestamp, bool autoRepeat)
{
    if (autoRepeat || !held_) return;
    releasePending_ = true;
    releaseTime_ = timestamp;
}

CMgKeyHold::Edges CMgKeyHold::settle()
{
    if (!releasePending_) return {};
    releasePending_ = false;
    held_ = false;
    return {true, false};
}

CMgKeyHold::Edges CMgKeyHold::cancel()
{
    releasePending_ = false;
    if (!held_) return {};
    held_ = false;
    return {true, false};
}
