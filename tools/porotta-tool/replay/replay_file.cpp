/*
 * Reads a replay file, or standard input for "-", wholly into memory, then decodes it and prefixes
 * any error with the path.
 */
#include "replay/replay_file.h"

#include <fstream>
#include <iostream>

#include "replay/replay_codec.h"

namespace {

bool readAll(std::istream& in, std::string& bytes)
{
    char chunk[65536];
    // Loops while a full chunk was read or a last short read still returned bytes.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
        // Stops once past the limit, so an oversized input holds at most one extra 64 KiB chunk.
        if (bytes.size() > kReplayMaxFileBytes) return true;  // the decoder says too large
    }
    return !in.bad();
}

}  // namespace

bool readReplayFile(const std::string& path, Replay& replay, std::string& error)
{
    std::string bytes;
    bool read = false;
    if (path == "-") {
        read = readAll(std::cin, bytes);
    } else {
        std::ifstream in(path, std::ios::binary);
        read = in && readAll(in, bytes);
    }
    if (!read) {
        error = path + ": can't be read";
        return false;
    }
    if (!decodeReplay(bytes, replay, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
