// The runner's output files, written as the run goes and put in place only
// when the whole run succeeded: all of them, or none when one fails.
//
// Every path is walked without following another user's link, at its end or
// on the way (platform/trusted_path.h); the user's own links are followed.
// A regular file, or a name not taken yet, gets a temporary file beside it
// (created exclusively, owner-only) that replaces it whole at the end, so a
// full disk or a file size limit leaves the old file as it was. Anything
// else that can be written (a FIFO, a terminal, /dev/null, /dev/stdout) is
// opened at once without waiting, so a FIFO nobody reads fails at the start
// instead of hanging, and is written into at the end. A folder is refused.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/staged_file.h"
#include "platform/trusted_path.h"
#include "platform/unique_fd.h"

class RoundOutputFiles {
public:
    // Prepares the output `path`. False with `error` when it can't be written.
    bool open(const std::string& path, std::string& error);
    // Appends to an opened output. False with `error` on a failed write.
    bool write(const std::string& path, std::string_view bytes, std::string& error);
    // Puts every output in place. False with `error` naming the first that
    // failed; no file of the set is then left written. Outputs never
    // committed are discarded when the set goes.
    bool commitAll(std::string& error);

private:
    struct Output {
        pq::StagedFile staged;  // a file to replace whole; unused for a stream
        pq::UniqueFd stream;    // a FIFO, terminal or device, written into at the end
        std::string pending;    // what the stream gets
    };
    bool openStream(const std::string& path, const pq::PathEnd& end, Output& output,
                    std::string& error);
    bool writeStreams(std::string& error);

    std::map<std::string, Output> outputs_;
};
