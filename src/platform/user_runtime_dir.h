// The folder for this user's own process-lifetime objects (the single-instance
// lock, the shared block, the activation socket): $XDG_RUNTIME_DIR when it is
// a real folder of this user that nobody else may enter, else a private
// folder "porotta-<uid>" made in the temporary folder. Nothing of another user
// is ever used: a folder that is a link, belongs to someone else or is open to
// others is refused.
#pragma once
#include <string>

namespace pq {

// The folder without a trailing '/'; empty when no safe folder exists.
std::string userRuntimeDirectory();

}  // namespace pq
