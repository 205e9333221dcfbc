#include "round/round_host.h"

#include "game/game.h"
#include "replay/replay_recorder.h"
#include "shell/mg_pack.h"

CRoundHost::CRoundHost(pq::HeadlessWindow& window, const CMgPack& pack)
    : window_(window), pack_(pack)
{}

int CRoundHost::setRunState(int request)
{
    if (request == klRequestStop && runState_.state() != klRunStopped) {
        if (gameDepth_ > 0) recordRoundEnd();
        pendingResult_.clear();
    }
    const int before = runState_.state();
    // pause() runs a scheduler pass in which the game may end its round.
    const int state = request == klRequestTogglePause
                          ? insideGame([&] { return runState_.request(request); })
                          : runState_.request(request);
    tellRecorderIfStopped(before);
    return state;
}

void CRoundHost::reset()
{
    const int before = runState_.state();
    runState_.reset();
    tellRecorderIfStopped(before);
}

void CRoundHost::tellRecorderIfStopped(int before)
{
    if (recorder_ && before != klRunStopped && runState_.state() == klRunStopped)
        recorder_->roundStopped();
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
    if (recorder_) recorder_->resultReported(text, value);
}

const char* CRoundHost::assetPath(const char* fileName)
{
    const char* path = pack_.pathOf(fileName);
    if (path) assetNames_[path] = fileName;
    return path;
}

std::string CRoundHost::assetNameOf(const char* path) const
{
    if (!path) return {};
    const auto it = assetNames_.find(path);
    return it == assetNames_.end() ? std::string() : it->second;
}

void CRoundHost::viewMessage(uint32_t id, intptr_t lParam)
{
    runState_.viewMessage(id);
    pq::Message m;
    m.window = &window_;
    m.id = id;
    m.lParam = lParam;
    game_->message(m);
}
