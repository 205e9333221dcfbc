#include "round/round_host.h"

#include "game/game.h"
#include "shell/mg_pack.h"

CRoundHost::CRoundHost(pq::HeadlessWindow& window, const CMgPack& pack)
    : window_(window), pack_(pack)
{
}

int CRoundHost::setRunState(int request)
{
    const int from = runState_;
    if (request == klRequestStart && from == klRunStopped) {
        runState_ = klRunRunning;
        game_->started();
    } else if (request == klRequestTogglePause && from != klRunStopped) {
        runState_ = from == klRunRunning ? klRunPaused : klRunRunning;
        insideGame([&] {
            game_->pause(runState_ == klRunPaused ? 1 : 0);
            return 0;
        });
    } else if (request == klRequestStop && from != klRunStopped) {
        runState_ = klRunStopped;
        if (gameDepth_ > 0)
            recordRoundEnd();
        pendingResult_.clear();
        game_->stopped();
    }
    return runState_;
}

// Only the game stops a round from inside a pass, and only when the round is
// over: with a reported result after a success, without one after a failure.
void CRoundHost::recordRoundEnd()
{
    if (!pendingResult_.empty()) {
        outcomes_.push_back(pendingResult_);
        return;
    }
    const PlayWork* work = klPlayWork();
    outcomes_.push_back(work && work->timedOut ? "fail timeout" : "fail spew");
}

void CRoundHost::reportResult(const char* text, int value)
{
    pendingResult_ = std::string("result ") + (text ? text : "") + " " +
                     std::to_string(static_cast<uint32_t>(value));
}

const char* CRoundHost::assetPath(const char* fileName)
{
    const char* path = pack_.pathOf(fileName);
    if (path)
        assetNames_[path] = fileName;
    return path;
}

std::string CRoundHost::assetNameOf(const char* path) const
{
    if (!path)
        return {};
    const auto it = assetNames_.find(path);
    return it == assetNames_.end() ? std::string() : it->second;
}

void CRoundHost::viewMessage(uint32_t id, intptr_t lParam)
{
    const bool buttonDown = id == pq::msg::LButtonDown || id == pq::msg::LButtonDblClk ||
                            id == pq::msg::RButtonDown || id == pq::msg::RButtonDblClk;
    if (buttonDown && runState_ == klRunStopped)
        setRunState(klRequestStart);
    pq::Message m;
    m.window = &window_;
    m.id = id;
    m.lParam = lParam;
    game_->message(m);
}

void CRoundHost::reset()
{
    if (runState_ == klRunPaused)
        insideGame([&] {
            game_->pause(0);
            return 0;
        });
    setRunState(klRequestStop);
}
