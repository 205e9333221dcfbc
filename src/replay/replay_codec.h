// The replay file (replay.h) to and from bytes. Decoding checks everything
// before it hands out a replay: the magic, the format version (another
// version is refused with both numbers), the checksum, every field's range,
// every event (event_reader.h) and that nothing follows. A file is
// canonical: encoding what was decoded gives back the same bytes.
#pragma once
#include <string>
#include <string_view>

#include "replay/replay.h"

std::string encodeReplay(const Replay& replay);

// False with `error` (one line, never the file's own bytes) when `bytes`
// is not a whole, undamaged replay of this format version.
bool decodeReplay(std::string_view bytes, Replay& replay, std::string& error);
