// The folder for this user's own process-lifetime objects (the single-instance
// lock, the shared block, the activation socket), the first of:
//  1. $XDG_RUNTIME_DIR, when it is a private folder of this user;
//  2. the fallback folder this user's state file names, while it still is one;
//  3. "porotta-<uid>" in the temporary folder, made private or found so;
//  4. a new fallback "porotta-<uid>.XXXXXX" in the temporary folder, made
//     like mkdtemp does, whose name then goes into the state file.
// Private means a real folder (not a link) of this user that nobody else may
// enter. In a shared temporary folder anyone can take the fixed name of 3
// first, but nobody can make a folder that is ours, so a start denied that
// name still runs. The state file ($XDG_STATE_HOME/porotta/
// runtime-folder-<host>, ~/.local/state by default) is this user's alone; it
// is how a later start finds the fallback and with it the running copy. It is
// made only when the fixed name is taken, and read and written under its lock.
#pragma once
#include <string>

namespace pq {

// The folder without a trailing '/'; empty when no safe folder exists.
std::string userRuntimeDirectory();

}  // namespace pq
