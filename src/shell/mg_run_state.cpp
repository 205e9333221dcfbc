#include "shell/mg_run_state.h"

#include "platform/clock.h"

int CMgRunState::request(int request)
{
    if (!game_) return state_;
    const uint32_t now = pq::clock().tickCount();
    if (request == klRequestStart && state_ == klRunStopped) {
        state_ = klRunRunning;
        startTick_ = now;
        game_->started();
    } else if (request == klRequestTogglePause && state_ == klRunRunning) {
        state_ = klRunPaused;
        pauseTick_ = now;
        game_->pause(1);
    } else if (request == klRequestTogglePause && state_ == klRunPaused) {
        state_ = klRunRunning;
        startTick_ += now - pauseTick_;
        game_->pause(0);
    } else if (request == klRequestStop && state_ != klRunStopped) {
        state_ = klRunStopped;
        *playMs_ += now - startTick_;
        game_->stopped();
    }
    return state_;
}

uint32_t CMgRunState::currentGameMs() const
{
    return state_ == klRunStopped ? 0 : pq::clock().tickCount() - startTick_;
}

void CMgRunState::settlePlayTime()
{
    if (state_ == klRunStopped) return;
    const uint32_t now = pq::clock().tickCount();
    *playMs_ += now - startTick_;
    startTick_ = now;
    pauseTick_ = now;  // a pause going on counts from here on, if at all
}

// Left and right count alike; a double click counts once more. A click on a
// stopped game starts it and is its first click; one on a paused game is lost.
bool CMgRunState::viewMessage(uint32_t id)
{
    if (!game_ || !isButtonDown(id)) return false;
    if (state_ == klRunStopped)
        request(klRequestStart);
    else if (state_ == klRunPaused)
        return false;
    ++*clicks_;
    return true;
}

bool CMgRunState::isButtonDown(uint32_t id)
{
    namespace msg = pq::msg;
    return id == msg::LButtonDown || id == msg::LButtonDblClk || id == msg::RButtonDown ||
           id == msg::RButtonDblClk;
}

void CMgRunState::reset()
{
    if (state_ == klRunPaused && game_) game_->pause(0);
    request(klRequestStop);
}
