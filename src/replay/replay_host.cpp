#include "replay/replay_host.h"

#include "replay/replay_player.h"

// The game asks for one thing only: a stop, when its round is over.
int CReplayHost::setRunState(int request)
{
    if (request == klRequestStop && player_) player_->gameStopped();
    return runState();
}

int CReplayHost::runState() { return player_ ? player_->runState() : klRunStopped; }

void CReplayHost::reportResult(const char* text, int value)
{
    if (player_) player_->resultReported(text, value);
}

const char* CReplayHost::assetPath(const char* fileName)
{
    return assets_ ? assets_(fileName) : nullptr;
}
