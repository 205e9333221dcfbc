#include "platform/qt/profile_store_qt.h"

#include <QStandardPaths>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/profile_ini.h"
#include "platform/staged_file.h"

namespace pq {

namespace {

std::string userConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
}

std::string systemError(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

std::string tooBig(const std::string& path, uintmax_t bytes)
{
    return path + " is " + std::to_string(bytes) + " bytes, more than the " +
           std::to_string(DesktopProfileStore::kMaxFileBytes >> 20) +
           " MiB a settings file of this game may have";
}

// What reading one of the store's files gave: its text; or no text and no
// problem, for a file that is not there; or why it could not be read.
struct FileText {
    std::optional<std::string> text;
    std::string problem;
};

FileText readOpenFile(int fd, const std::string& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {std::nullopt, systemError("can't read", path)};
    if (!S_ISREG(st.st_mode)) return {std::nullopt, path + " is not a plain file"};
    if (uintmax_t(st.st_size) > DesktopProfileStore::kMaxFileBytes)
        return {std::nullopt, tooBig(path, uintmax_t(st.st_size))};
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {std::nullopt, systemError("can't read", path)};
        if (got == 0) return {std::move(text), {}};
        text.append(buffer, size_t(got));
        if (text.size() > DesktopProfileStore::kMaxFileBytes)  // it grows while we read
            return {std::nullopt, tooBig(path, text.size())};
    }
}

// Opening without blocking, then looking at what was opened, keeps a FIFO
// or a device put in a file's place from hanging the game (a plain open of a
// FIFO waits for a writer that never comes).
FileText readFileText(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return {std::nullopt, systemError("can't read", path)};
    }
    FileText file = readOpenFile(fd, path);
    ::close(fd);
    return file;
}

// Empty when `path` holds the entry afterwards, else why not; the file is
// then as it was. A file that is there but can't be read may hold other
// programs' entries: replacing it would lose them. An entry that already
// holds the value does not touch the file.
std::string writeEntry(const std::string& path, std::string_view section, std::string_view name,
                       std::string_view value)
{
    const FileText old = readFileText(path);
    if (!old.problem.empty()) return old.problem + ", so it is left as it is";
    if (old.text && iniFindValue(*old.text, section, name) == value) return {};
    const std::string text = iniWithValue(old.text.value_or(std::string()), section, name, value);
    if (text.size() > DesktopProfileStore::kMaxFileBytes)
        return "can't write " + path + ": " + tooBig("the new text", text.size());
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!std::filesystem::create_directories(folder, ec) && ec)
        return "can't make the folder " + folder.string() + ": " + ec.message();
    return pq::replaceFileWhole(path, text);
}

std::string cantHold(const std::string& path, std::string_view name)
{
    return "can't write " + path + ": the value of " + std::string(name) +
           " is not plain text on one line";
}

// "20261213-140512" for now, in local time.
std::string fileTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = {};
    if (!::localtime_r(&now, &local) || !std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local))
        return std::to_string(now);
    return text;
}

// `base`, or base-2, base-3 ... when that name is taken.
std::string freeName(const std::string& base)
{
    std::string name = base;
    struct stat st {};
    for (int n = 2; ::lstat(name.c_str(), &st) == 0 && n < 100; ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

DesktopProfileStore::DesktopProfileStore(std::string_view organisation,
                                         std::string_view application)
    : folder_(userConfigFolder() + '/' + std::string(organisation)),
      profilePath_(folder_ + '/' + std::string(application) + ".conf")
{}

std::string DesktopProfileStore::filePath(std::string_view file) const
{
    return folder_ + '/' + std::string(file);
}

std::optional<std::string> DesktopProfileStore::readProfileString(std::string_view section,
                                                                  std::string_view name)
{
    const FileText file = readFileText(profilePath_);
    if (!file.text) return std::nullopt;
    std::optional<std::string> value = iniFindValue(*file.text, section, name);
    // Anything but plain text (a list, a typed value, bytes that are not
    // UTF-8) is not ours.
    if (!value || !iniIsPlainValue(*value)) return std::nullopt;
    return value;
}

bool DesktopProfileStore::writeProfileString(std::string_view section, std::string_view name,
                                             std::string_view value)
{
    lastError_.clear();
    if (!iniCanHold(section, name, value) || !iniIsPlainValue(value))
        return finish(cantHold(profilePath_, name));
    return finish(writeEntry(profilePath_, section, name, value));
}

std::optional<std::string> DesktopProfileStore::readFileString(std::string_view file,
                                                               std::string_view section,
                                                               std::string_view name)
{
    files_.emplace(file);
    const FileText read = readFileText(filePath(file));
    if (!read.text) return std::nullopt;
    return iniFindValue(*read.text, section, name);
}

bool DesktopProfileStore::writeFileString(std::string_view file, std::string_view section,
                                          std::string_view name, std::string_view value)
{
    lastError_.clear();
    files_.emplace(file);
    const std::string path = filePath(file);
    if (!iniCanHold(section, name, value)) return finish(cantHold(path, name));
    return finish(writeEntry(path, section, name, value));
}

std::string DesktopProfileStore::profileReadProblem() const
{
    return readFileText(profilePath_).problem;
}

bool DesktopProfileStore::profileHasEntry(std::string_view section, std::string_view name) const
{
    const FileText file = readFileText(profilePath_);
    return file.text && iniFindValue(*file.text, section, name);
}

std::string DesktopProfileStore::keepBrokenCopy()
{
    lastError_.clear();
    const FileText file = readFileText(profilePath_);
    if (!file.text) {
        finish(file.problem.empty() ? profilePath_ + " is gone" : file.problem);
        return {};
    }
    std::string name = profilePath_;
    name.append(kBrokenCopyInfix).append(fileTimeStamp());
    const std::string copy = freeName(name);
    if (!finish(pq::replaceFileWhole(copy, *file.text))) return {};
    return copy;
}

namespace {

constexpr int kLeftoverMinutes = 10;
constexpr size_t kSuffixLength = 6;  // of both kinds of temporary name

bool isSuffix(std::string_view s)
{
    return s.size() == kSuffixLength &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(uint8_t(c)); });
}

// ".<file>.xxxxxx" of a staged file.
bool isTemporaryOf(std::string_view name, std::string_view file)
{
    const std::string stem = "." + std::string(file) + ".";
    return name.size() == stem.size() + kSuffixLength && name.starts_with(stem) &&
           isSuffix(name.substr(stem.size()));
}

// ".<profile>.broken-<time>.xxxxxx" of a staged copy of the profile.
bool isTemporaryOfCopy(std::string_view name, std::string_view profile)
{
    std::string stem = ".";
    stem.append(profile).append(DesktopProfileStore::kBrokenCopyInfix);
    const size_t dot = name.size() - std::min(name.size(), kSuffixLength + 1);
    return name.starts_with(stem) && dot > stem.size() && name[dot] == '.' &&
           isSuffix(name.substr(dot + 1));
}

// ".profile-xxxxxx": profile saves once drafted their text in such a folder.

bool isScratchFolder(std::string_view name)
{
    constexpr std::string_view stem = ".profile-";
    return name.size() == stem.size() + kSuffixLength && name.starts_with(stem) &&
           isSuffix(name.substr(stem.size()));
}

bool oldAndOurs(const struct stat& st)
{
    return st.st_uid == ::getuid() && ::time(nullptr) - st.st_mtime >= kLeftoverMinutes * 60;
}

// A scratch folder holds at most the one settings file of its save.
bool removeScratchFolder(const std::string& path)
{
    const std::string inner = path + "/profile.conf";
    struct stat st {};
    if (::lstat(inner.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || ::unlink(inner.c_str()) != 0))
        return false;
    return ::rmdir(path.c_str()) == 0;
}

}  // namespace

int DesktopProfileStore::removeLeftovers()
{
    std::vector<std::string> files(files_.begin(), files_.end());
    const std::string profile = std::filesystem::path(profilePath_).filename().string();
    files.push_back(profile);
    std::error_code ec;
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        const std::string path = entry.path().string();
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !oldAndOurs(st)) continue;
        const bool staged = S_ISREG(st.st_mode) &&
                            (isTemporaryOfCopy(name, profile) ||
                             std::any_of(files.begin(), files.end(), [&](const std::string& f) {
                                 return isTemporaryOf(name, f);
                             }));
        if (staged && ::unlink(path.c_str()) == 0) ++removed;
        if (S_ISDIR(st.st_mode) && isScratchFolder(name) && removeScratchFolder(path)) ++removed;
    }
    return removed;
}

bool DesktopProfileStore::finish(std::string error)
{
    lastError_ = std::move(error);
    return lastError_.empty();
}

}  // namespace pq
