/*
 * Keeps replay files in a per-user folder, one file per kept score, named by the score's value and
 * a serial as "%08x-%016llx.pqr". replayRowNames matches files to the filled rows of a score
 * record by value, newest file first, and replayStoreLeftovers lists the files past the number of
 * rows with that value; prune deletes those after each keep. The folder is opened prefix by prefix
 * through walkTrustedPath and must belong to the effective user. Files are written through
 * StagedFile and read back through decodeReplay.
 */
#include "replay/replay_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/staged_file.h"
#include "platform/trusted_path.h"
#include "platform/unique_fd.h"
#include "records/mg_scores.h"
#include "replay/replay_codec.h"

namespace {

constexpr char kSuffix[] = ".pqr";
constexpr size_t kValueDigits = 8;
constexpr size_t kSerialDigits = 16;
// Eight value digits, the dash, sixteen serial digits and the four suffix characters: 29.
constexpr size_t kNameLength = kValueDigits + 1 + kSerialDigits + sizeof kSuffix - 1;

bool parseHex(std::string_view digits, uint64_t& out)
{
    out = 0;
    for (const char c : digits) {
        // Only lowercase digits are accepted, as snprintf's %x writes them, so each value and
        // serial has one name.
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        out = out << 4 | uint64_t(d);
    }
    return true;
}

// The store's names, grouped by value, each group newest first.
std::map<uint32_t, std::vector<ReplayStoreName>> byValue(const std::vector<std::string>& names)
{
    std::map<uint32_t, std::vector<ReplayStoreName>> groups;
    for (const std::string& name : names)
        if (ReplayStoreName parsed; parseReplayStoreName(name, parsed))
            groups[parsed.value].push_back(parsed);
    for (auto& [value, group] : groups)
        std::sort(group.begin(), group.end(),
                  [](const auto& a, const auto& b) { return a.serial > b.serial; });
    return groups;
}

std::map<uint32_t, int> rowsByValue(const MgInfo& record)
{
    std::map<uint32_t, int> rows;
    // How many filled rows hold each score value.
    for (int i = 0; i < MgFilledScoreRows(record); ++i) ++rows[record.scores[i].scoreValue];
    return rows;
}

std::string systemError(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

// Opens the folder at `path`, creating what is missing of it (owner-only)
// when `create`; never through another user's link. Refuses a last folder
// that is not the user's own.
pq::UniqueFd openFolder(const std::string& path, bool create, std::string& error)
{
    // defaultFolder gives an empty path when neither variable is usable.
    if (path.empty() || path[0] != '/') {
        error = "no folder for the replays (neither XDG_DATA_HOME nor HOME is set)";
        return {};
    }
    pq::PathEnd end;
    // Each prefix is walked in turn: for "/a/b" the steps are "/a" and then "/a/b", and each
    // missing folder is created owner-only when asked. EEXIST counts as success, for a folder
    // created by someone else in between.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string step = path.substr(0, slash);
        if (!walkTrustedPath(step, end, error)) return {};
        if (!end.exists && create && ::mkdirat(end.folder.get(), end.name.c_str(), 0700) != 0 &&
            errno != EEXIST) {
            error = systemError("can't create the folder", step);
            return {};
        }
        if (slash == std::string::npos) break;
    }
    // Walked once more, now that every part exists.
    if (!walkTrustedPath(path, end, error)) return {};
    pq::UniqueFd folder(
        ::openat(end.folder.get(), end.name.c_str(),
                 O_RDONLY | O_DIRECTORY | O_CLOEXEC | (end.kernelLink ? 0 : O_NOFOLLOW)));
    struct stat st {};
    if (!folder || ::fstat(folder.get(), &st) != 0) {
        error = systemError("can't open the folder", path);
        return {};
    }
    if (st.st_uid != ::geteuid()) {
        error = "the folder " + path + " belongs to another user";
        return {};
    }
    return folder;
}

// Reads an open file whole, up to the largest replay (and one byte more, so
// the decoder can say it is too large).
bool readWhole(int fd, std::string& bytes)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    // Anything but a regular file is refused, with EINVAL for systemError to report.
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    char chunk[16384];
    // Reading stops once the limit is passed, so at most one chunk beyond it is read; decodeReplay
    // then refuses the size.
    while (bytes.size() <= kReplayMaxFileBytes) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        bytes.append(chunk, size_t(got));
    }
    return true;
}

uint64_t nowSerial()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // Nanoseconds since the epoch, so successive keeps get increasing serials while the clock
    // moves forward.
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

}  // namespace

std::string replayStoreName(uint32_t value, uint64_t serial)
{
    char name[kNameLength + 1];
    std::snprintf(name, sizeof name, "%08x-%016llx%s", value,
                  static_cast<unsigned long long>(serial), kSuffix);
    return name;
}

bool parseReplayStoreName(std::string_view name, ReplayStoreName& out)
{
    // The length, the dash and the suffix are checked before any digit is parsed.
    if (name.size() != kNameLength || name[kValueDigits] != '-' ||
        name.substr(kNameLength - (sizeof kSuffix - 1)) != kSuffix)
        return false;
    uint64_t value = 0;
    if (!parseHex(name.substr(0, kValueDigits), value) ||
        !parseHex(name.substr(kValueDigits + 1, kSerialDigits), out.serial))
        return false;
    // Eight hex digits always fit in 32 bits.
    out.value = uint32_t(value);
    return true;
}

std::array<std::string, kMgScoreRows> replayRowNames(const MgInfo& record,
                                                     const std::vector<std::string>& names)
{
    std::array<std::string, kMgScoreRows> rows;
    const auto groups = byValue(names);
    const auto counts = rowsByValue(record);
    std::map<uint32_t, size_t> taken;
    for (int i = 0; i < MgFilledScoreRows(record); ++i) {
        const uint32_t value = record.scores[i].scoreValue;
        const auto group = groups.find(value);
        // A value's files are used only when there are at least as many as rows with that value;
        // otherwise no row of it gets a file. Two rows of 500 with one file leave both rows
        // without a file. Otherwise the rows take that value's files newest first.
        if (group == groups.end() || group->second.size() < size_t(counts.at(value))) continue;
        const ReplayStoreName& file = group->second[taken[value]++];
        rows[size_t(i)] = replayStoreName(file.value, file.serial);
    }
    return rows;
}

std::vector<std::string> replayStoreLeftovers(const MgInfo& record,
                                              const std::vector<std::string>& names)
{
    std::vector<std::string> leftovers;
    const auto counts = rowsByValue(record);
    for (const auto& [value, group] : byValue(names)) {
        const auto rows = counts.find(value);
        const size_t kept = rows == counts.end() ? 0 : size_t(rows->second);
        if (group.size() <= kept) continue;
        // Files past the number of rows with that value, the oldest ones, are leftovers: one row
        // and three files leave two.
        for (size_t i = kept; i < group.size(); ++i)
            leftovers.push_back(replayStoreName(value, group[i].serial));
    }
    return leftovers;
}

std::string CReplayStore::defaultFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME comes first, then HOME; a relative value is ignored.
    if (data && data[0] == '/') return std::string(data) + "/porotta/replays";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/porotta/replays";
    return {};
}

std::vector<std::string> CReplayStore::names() const
{
    std::vector<std::string> found;
    std::string error;
    // Listing creates nothing; a missing folder lists no names.
    pq::UniqueFd folder = openFolder(folder_, false, error);
    if (!folder) return found;
    // fdopendir takes over the descriptor, and closedir closes it.
    DIR* dir = ::fdopendir(folder.release());
    if (!dir) return found;
    while (const dirent* entry = ::readdir(dir))
        if (ReplayStoreName parsed; parseReplayStoreName(entry->d_name, parsed))
            found.emplace_back(entry->d_name);
    ::closedir(dir);
    return found;
}

std::string CReplayStore::keep(const MgInfo& record, uint32_t value, std::string_view bytes)
{
    std::string error;
    const pq::UniqueFd folder = openFolder(folder_, true, error);
    if (!folder) return error;
    // The serial is raised past every existing one, so the new file sorts newest even when the
    // clock has gone back.
    uint64_t serial = nowSerial();
    for (const std::string& name : names())
        if (ReplayStoreName parsed; parseReplayStoreName(name, parsed))
            serial = std::max(serial, parsed.serial + 1);
    const std::string name = replayStoreName(value, serial);
    pq::StagedFile file;
    // The bytes are staged, checked with holds() and committed; on any failure the error is
    // returned and nothing is pruned.
    if (!file.createIn(folder.get(), name, folder_ + "/" + name, error) ||
        !file.write(bytes, error) || !file.holds(bytes, error) || !file.commit(error))
        return error;
    prune(record);
    return {};
}

void CReplayStore::prune(const MgInfo& record)
{
    const std::vector<std::string> leftovers = replayStoreLeftovers(record, names());
    if (leftovers.empty()) return;
    std::string error;
    const pq::UniqueFd folder = openFolder(folder_, false, error);
    if (!folder) return;
    // Unlink errors are ignored; the folder is synced so the removals persist.
    for (const std::string& name : leftovers) ::unlinkat(folder.get(), name.c_str(), 0);
    ::fsync(folder.get());
}

std::string CReplayStore::rowPath(const MgInfo& record, int row) const
{
    // A row out of range has no file.
    if (row < 0 || row >= kMgScoreRows) return {};
    const std::string name = replayRowNames(record, names())[size_t(row)];
    return name.empty() ? name : folder_ + "/" + name;
}

bool CReplayStore::load(const std::string& path, Replay& replay, std::string& error)
{
    // O_NONBLOCK keeps the open from waiting on a pipe, which readWhole then refuses as not a
    // regular file.
    const pq::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    std::string bytes;
    if (!fd || !readWhole(fd.get(), bytes)) {
        error = systemError("can't read", path);
        return false;
    }
    if (!decodeReplay(bytes, replay, error)) {
        // The decoder's message gets the path in front of it.
        error = path + ": " + error;
        return false;
    }
    return true;
}
