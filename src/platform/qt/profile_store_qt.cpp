#include "platform/qt/profile_store_qt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/staged_file.h"

namespace pq {

namespace {

// --- private-profile text ------------------------------------------------
// "[section]" lines open sections and "name=value" lines hold values. Names
// compare without regard to ASCII case and blanks around names and values are
// ignored, as in the files this format comes from; the first match counts.

std::string_view trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::optional<std::string_view> sectionOf(std::string_view line)
{
    line = trimmed(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trimmed(line.substr(1, close - 1));
}

// The value of `line` when it is the entry `name`.
std::optional<std::string_view> entryValue(std::string_view line, std::string_view name)
{
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || !sameName(trimmed(line.substr(0, equals)), name))
        return std::nullopt;
    return trimmed(line.substr(equals + 1));
}

std::optional<std::string> iniFindValue(std::string_view text, std::string_view section,
                                        std::string_view name)
{
    bool inSection = false;
    for (std::string_view line : splitLines(text)) {
        if (const auto opened = sectionOf(line)) {
            inSection = sameName(*opened, section);
        } else if (inSection) {
            if (const auto value = entryValue(line, name)) return std::string(*value);
        }
    }
    return std::nullopt;
}

// `text` with the entry set: replaced where it stands, else added at the end
// of the section, else in a new section at the end. Other lines are kept.
std::string iniWithValue(std::string_view text, std::string_view section, std::string_view name,
                         std::string_view value)
{
    std::vector<std::string_view> lines = splitLines(text);
    const std::string entry = std::string(name) + '=' + std::string(value);
    std::optional<size_t> sectionEnd;  // index after the last non-blank line of the section
    std::optional<size_t> entryLine;
    bool inSection = false;
    for (size_t i = 0; i < lines.size() && !entryLine; ++i) {
        if (const auto opened = sectionOf(lines[i])) {
            inSection = !sectionEnd && sameName(*opened, section);
            if (inSection) sectionEnd = i + 1;
        } else if (inSection && entryValue(lines[i], name)) {
            entryLine = i;
        } else if (inSection && !trimmed(lines[i]).empty()) {
            sectionEnd = i + 1;
        }
    }
    // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict, a false
    // alarm) on "literal" + std::string temporaries.
    std::string header = "[";
    header.append(section).append("]");
    if (entryLine)
        lines[*entryLine] = entry;
    else if (sectionEnd)
        lines.insert(lines.begin() + std::ptrdiff_t(*sectionEnd), entry);
    else
        lines.insert(lines.end(), {header, entry});
    std::string out;
    for (std::string_view line : lines) out.append(line).push_back('\n');
    return out;
}

// --- files ---------------------------------------------------------------

QString toQt(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString userConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// A descriptor for reading the file at `path` when it is a regular file, else
// -1. Opening without blocking, then looking at what was opened, keeps a FIFO
// or a device put in a file's place from hanging the game (a plain open of a
// FIFO waits for a writer that never comes).
int openRegularFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    ::close(fd);
    return -1;
}

std::optional<std::string> readWholeFile(const std::string& path)
{
    const int fd = openRegularFile(path);
    if (fd < 0) return std::nullopt;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return file.readAll().toStdString();
}

// QSettings opens the file itself and would wait on a FIFO; it is given only
// what is missing (it then reads nothing) or a regular file.
bool settingsMayRead(const std::string& path)
{
    if (!QFileInfo::exists(QString::fromStdString(path))) return true;
    const int fd = openRegularFile(path);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Empty when the file was replaced whole, else why it was not (the old file
// is then untouched).
std::string replaceWholeFile(const std::string& path, const std::string& bytes)
{
    const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
    if (!QDir().mkpath(folder)) return "can't make the folder " + folder.toStdString();
    return pq::replaceFileWhole(path, bytes);
}

// A file that is there but cannot be read may hold other programs' entries:
// replacing it would lose them.
std::string refusalToReplace(const std::string& path)
{
    return "can't read " + path + ", so it is left as it is";
}

// The profile file's text with one value set, in QSettings' own INI form.
// QSettings writes it into a private scratch folder; the text is only used
// when reading it back gives every old entry and the new value, so a write
// that failed half-way (QSettings reports no failed buffered write) can't
// reach the real file.
std::optional<std::string> profileTextWith(const QString& profile, const QString& key,
                                           const QString& value, const QString& scratchFolder)
{
    QTemporaryDir scratch(scratchFolder + "/.profile-XXXXXX");
    if (!scratch.isValid()) return std::nullopt;
    const QString scratchFile = scratch.filePath("profile.conf");
    QSettings old(profile, QSettings::IniFormat);
    QVariantMap expected;
    for (const QString& k : old.allKeys()) expected.insert(k, old.value(k));
    expected.insert(key, value);
    {
        QSettings draft(scratchFile, QSettings::IniFormat);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            draft.setValue(it.key(), it.value());
        draft.sync();
        if (draft.status() != QSettings::NoError) return std::nullopt;
    }
    QSettings check(scratchFile, QSettings::IniFormat);
    if (check.allKeys().size() != expected.size()) return std::nullopt;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (check.value(it.key()) != it.value()) return std::nullopt;
    return readWholeFile(scratchFile.toStdString());
}

}  // namespace

DesktopProfileStore::DesktopProfileStore(std::string_view organisation,
                                         std::string_view application)
    : folder_((userConfigFolder() + '/' + toQt(organisation)).toStdString()),
      profilePath_(folder_ + '/' + std::string(application) + ".conf")
{}

std::string DesktopProfileStore::filePath(std::string_view file) const
{
    return folder_ + '/' + std::string(file);
}

std::optional<std::string> DesktopProfileStore::readProfileString(std::string_view section,
                                                                  std::string_view name)
{
    if (!settingsMayRead(profilePath_)) return std::nullopt;
    QSettings settings(QString::fromStdString(profilePath_), QSettings::IniFormat);
    settings.beginGroup(toQt(section));
    const QVariant value = settings.value(toQt(name));
    // Anything but text (a list, a byte array, an unparsable entry) is not ours.
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString().toStdString();
}

bool DesktopProfileStore::writeProfileString(std::string_view section, std::string_view name,
                                             std::string_view value)
{
    lastError_.clear();
    if (readProfileString(section, name) == value)
        return true;  // nothing changes: the file is not touched
    if (!readWholeFile(profilePath_) && QFileInfo::exists(QString::fromStdString(profilePath_)))
        return finish(refusalToReplace(profilePath_));
    const QString folder = QString::fromStdString(folder_);
    if (!QDir().mkpath(folder)) return finish("can't make the folder " + folder_);
    const std::optional<std::string> text =
        profileTextWith(QString::fromStdString(profilePath_), toQt(section) + '/' + toQt(name),
                        toQt(value), folder);
    if (!text)
        return finish("can't write " + profilePath_ +
                      ": the new text could not be written and read back beside it (is the disk "
                      "full?)");
    return finish(replaceWholeFile(profilePath_, *text));
}

std::optional<std::string> DesktopProfileStore::readFileString(std::string_view file,
                                                               std::string_view section,
                                                               std::string_view name)
{
    files_.emplace(file);
    const std::optional<std::string> text = readWholeFile(filePath(file));
    if (!text) return std::nullopt;
    return iniFindValue(*text, section, name);
}

bool DesktopProfileStore::writeFileString(std::string_view file, std::string_view section,
                                          std::string_view name, std::string_view value)
{
    lastError_.clear();
    files_.emplace(file);
    const std::string path = filePath(file);
    const std::optional<std::string> old = readWholeFile(path);
    if (!old && QFileInfo::exists(QString::fromStdString(path)))
        return finish(refusalToReplace(path));
    if (old && iniFindValue(*old, section, name) == value)
        return true;  // nothing changes: the file is not touched
    return finish(
        replaceWholeFile(path, iniWithValue(old.value_or(std::string()), section, name, value)));
}

namespace {

constexpr int kLeftoverMinutes = 10;
constexpr size_t kSuffixLength = 6;  // of both kinds of temporary name

bool isSuffix(std::string_view s)
{
    return s.size() == kSuffixLength &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(uint8_t(c)); });
}

// ".<file>.xxxxxx" of a staged file, or ".profile-xxxxxx" of a scratch folder.
bool isTemporaryOf(std::string_view name, std::string_view file)
{
    const std::string stem = "." + std::string(file) + ".";
    return name.size() == stem.size() + kSuffixLength && name.starts_with(stem) &&
           isSuffix(name.substr(stem.size()));
}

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

// A scratch folder holds at most the one settings file QSettings wrote.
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
    files.push_back(std::filesystem::path(profilePath_).filename().string());
    std::error_code ec;
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        const std::string path = entry.path().string();
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !oldAndOurs(st)) continue;
        const bool staged = S_ISREG(st.st_mode) &&
                            std::any_of(files.begin(), files.end(), [&](const std::string& f) {
                                return isTemporaryOf(name, f);
                            });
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
