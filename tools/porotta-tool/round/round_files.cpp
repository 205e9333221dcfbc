#include "round/round_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/staged_file_group.h"
#include "platform/temp_files.h"

namespace {

std::string cantWrite(const std::string& path, const std::string& why)
{
    return "can't write " + path + ": " + why;
}

// Why an output that can't be opened fails, in the user's words.
std::string openFailure(const struct stat& st)
{
    if (S_ISFIFO(st.st_mode) && errno == ENXIO) return "it is a FIFO that nobody is reading";
    return std::strerror(errno);
}

}  // namespace

bool RoundOutputFiles::open(const std::string& path, std::string& error)
{
    pq::PathEnd end;
    std::string why;
    if (!pq::walkTrustedPath(path, end, why)) {
        error = cantWrite(path, why);
        return false;
    }
    Output output;
    if (end.exists && S_ISDIR(end.st.st_mode)) {
        error = cantWrite(path, "it is a folder");
        return false;
    }
    if (!end.exists && end.throughLink) {
        error = cantWrite(path, "the link leads nowhere");
        return false;
    }
    const bool stream = end.exists && (end.kernelLink || !S_ISREG(end.st.st_mode));
    if (stream ? !openStream(path, end, output, error)
               : !output.staged.createIn(end.folder.get(), end.name, path, error))
        return false;
    outputs_.insert_or_assign(path, std::move(output));
    return true;
}

// Opens without waiting (a FIFO with no reader fails with ENXIO instead of
// blocking), then writes block again as they do for any stream.
bool RoundOutputFiles::openStream(const std::string& path, const pq::PathEnd& end, Output& output,
                                  std::string& error)
{
    const int follow = end.kernelLink ? 0 : O_NOFOLLOW;
    output.stream.reset(::openat(end.folder.get(), end.name.c_str(),
                                 O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | follow));
    struct stat st {};
    if (!output.stream) {
        error = cantWrite(path, openFailure(end.st));
        return false;
    }
    if (::fstat(output.stream.get(), &st) != 0 || (S_ISREG(st.st_mode) && !end.kernelLink) ||
        ::fcntl(output.stream.get(), F_SETFL, 0) != 0) {
        error = cantWrite(path, S_ISREG(st.st_mode) ? "it was replaced while being opened"
                                                    : std::strerror(errno));
        return false;
    }
    return true;
}

bool RoundOutputFiles::write(const std::string& path, std::string_view bytes, std::string& error)
{
    const auto it = outputs_.find(path);
    if (it == outputs_.end()) {
        error = cantWrite(path, "it was never opened");
        return false;
    }
    if (it->second.stream) {
        it->second.pending.append(bytes);
        return true;
    }
    return it->second.staged.write(bytes, error);
}

bool RoundOutputFiles::writeStreams(std::string& error)
{
    for (auto& [path, output] : outputs_) {
        if (!output.stream) continue;
        if (!pq::writeAll(output.stream.get(),
                          reinterpret_cast<const uint8_t*>(output.pending.data()),
                          output.pending.size())) {
            error = cantWrite(path, std::strerror(errno));
            return false;
        }
        output.stream.reset();
    }
    return true;
}

// Streams can't be taken back, so they are written once every file is
// finished (the writes that can fail for lack of room are behind), and
// before any file takes its place.
bool RoundOutputFiles::commitAll(std::string& error)
{
    std::vector<pq::StagedFile*> files;
    for (auto& [path, output] : outputs_)
        if (!output.stream) files.push_back(&output.staged);
    for (pq::StagedFile* file : files)
        if (!file->finish(error)) return false;
    if (!writeStreams(error) || !pq::commitTogether(files, error)) return false;
    outputs_.clear();
    return true;
}
