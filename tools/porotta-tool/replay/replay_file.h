// Reads a replay file (or standard input for "-") whole, up to the largest
// size a replay may have, and decodes it.
#pragma once
#include <string>

#include "replay/replay.h"

// False with `error` ("PATH: why") when the file can't be read or is not a
// whole, undamaged replay.
bool readReplayFile(const std::string& path, Replay& replay, std::string& error);
