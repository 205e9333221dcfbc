// The runner's output files, written as the run goes and put in place only
// when the whole run succeeded.
//
// A path that is missing or a regular file gets a temporary file beside it
// (created exclusively, owner-only, never through a link) that is renamed
// over it at the end: another user's link planted under the name is replaced,
// never followed. Anything else that can be written (a terminal, a FIFO,
// /dev/null, /dev/stdout) is written directly at the end instead of being
// replaced by a regular file; a link is only followed when it belongs to the
// user or to root, as the kernel's protected_symlinks rule does in shared
// folders. A folder is refused.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/staged_file.h"

class RoundOutputFiles {
public:
    // Prepares the output `path`. False with `error` when it can't be written.
    bool open(const std::string& path, std::string& error);
    // Appends to an opened output. False with `error` on a failed write.
    bool write(const std::string& path, std::string_view bytes, std::string& error);
    // Puts every output in place. False with `error` naming the first that
    // failed. Outputs never committed are discarded when the set goes.
    bool commitAll(std::string& error);

private:
    struct Output {
        pq::StagedFile staged;  // unused when written directly
        bool direct = false;
        bool truncate = false;  // a link to a regular file: its contents are replaced
        bool followLink = false;
        std::string pending;  // what a direct output gets at the end
    };
    bool commit(const std::string& path, Output& output, std::string& error);

    std::map<std::string, Output> outputs_;
};
