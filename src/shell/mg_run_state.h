// The frame's run state (stopped, running, paused) and what each change asks
// of the game module and adds to the play-time total. Every host of the game
// module keeps it through this one class, so the desktop program, the frame
// and the headless round runner walk the same table. Qt-free; times are
// tick-count milliseconds of pq::clock(), in wrapping unsigned arithmetic.
#pragma once
#include <cstdint>

#include "runtime/runtime.h"

class CMgRunState {
public:
    CMgRunState() = default;
    CMgRunState(const CMgRunState&) = delete;  // it may point into itself
    CMgRunState& operator=(const CMgRunState&) = delete;

    // The module whose started/pause/stopped the changes call. Without one
    // no request changes anything (a frame whose module could not be made).
    void attach(CMgGame* game) { game_ = game; }

    int state() const { return state_; }

    // Applies a request of CMgHost::setRunState and returns the new state:
    //   stopped  + start  -> running, started(), the game's time starts;
    //   running  + toggle -> paused,  pause(1);
    //   paused   + toggle -> running, pause(0), the pause is left out of the time;
    //   running or paused + stop -> stopped, stopped(), the game's time
    //     (a pause still going on included) is added to the play total.
    // Every other pair changes nothing. The state changes before the module
    // hears of it, so the pass pause() runs sees the new state.
    int request(int request);

    // A message of the game view. A button-down (left or right, double
    // clicks too) starts a stopped game and counts as a click unless the
    // game is paused; other messages change nothing. True when it counted.
    bool viewMessage(uint32_t id);
    // Whether a view message is a button-down that counts as a click.
    static bool isButtonDown(uint32_t id);

    // F7: a paused module is taken out of its pause first, then the game stops.
    void reset();

    // Counts clicks and play time on into these totals (the player record's,
    // so everything that shows them sees them live) instead of its own,
    // which start at 0. Both must outlive the run state.
    void countInto(uint32_t& clicks, uint32_t& playMs)
    {
        clicks_ = &clicks;
        playMs_ = &playMs;
    }

    // What a stop now would add to the play total: 0 when stopped.
    uint32_t currentGameMs() const;

    // Adds the game's time so far to the play total as a stop would, without
    // stopping it or telling the module: the game is timed on from now. For a
    // program that ends (and saves) in the middle of a game.
    void settlePlayTime();

    uint32_t totalClicks() const { return *clicks_; }
    uint32_t totalPlayMs() const { return *playMs_; }

private:
    CMgGame* game_ = nullptr;
    int state_ = klRunStopped;
    uint32_t startTick_ = 0;  // when the current game started, moved on by each pause
    uint32_t pauseTick_ = 0;  // when the current pause began
    uint32_t ownClicks_ = 0;
    uint32_t ownPlayMs_ = 0;
    uint32_t* clicks_ = &ownClicks_;
    uint32_t* playMs_ = &ownPlayMs_;
};
