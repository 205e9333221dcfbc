/*
 * Turns raw press and release reports into one down edge and one up edge per hold. release() only
 * marks a release as pending with its timestamp. press(), settle() and keyUp() then decide whether
 * that release was a repeat's pair or a real let-go, and cancel() ends the hold outright.
 */
#include "shell/mg_key_hold.h"

CMgKeyHold::Edges CMgKeyHold::press(uint64_t timestamp, bool autoRepeat)
{
    const bool repeatPair = (releasePending_ || releaseSettled_) && timestamp == releaseTime_;
    releaseSettled_ = false;
    if (repeatPair) {  // the pair of one repeat: the hold goes on, or already ended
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
    releaseSettled_ = false;
    releaseTime_ = timestamp;
}

CMgKeyHold::Edges CMgKeyHold::settle()
{
    if (!releasePending_) return {};
    releasePending_ = false;
    held_ = false;
    return {true, false};
}

CMgKeyHold::Edges CMgKeyHold::keyUp()
{
    const Edges edges = settle();
    // A settled real release is remembered, so a later press carrying its timestamp is treated as
    // the repeat's pair and starts no new hold.
    releaseSettled_ = edges.up;
    return edges;
}

CMgKeyHold::Edges CMgKeyHold::cancel()
{
    releasePending_ = false;
    releaseSettled_ = false;
    if (!held_) return {};
    held_ = false;
    return {true, false};
}
