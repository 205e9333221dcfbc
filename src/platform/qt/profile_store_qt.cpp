#include "platform/qt/profile_store_qt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <vector>

namespace pq {

namespace {

// --- private-profile text ------------------------------------------------
// "[section]" lines open sections and "name=value" lines hold values. Names
// compare without regard to ASCII case and blanks around names and values are
// ignored, as in the files this format comes from; the first match counts.

std::string_view trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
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
    if (line.size() < 2 || line.front() != '[')
        return std::nullopt;
    const size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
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
            if (const auto value = entryValue(line, name))
                return std::string(*value);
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
            if (inSection)
                sectionEnd = i + 1;
        } else if (inSection && entryValue(lines[i], name)) {
            entryLine = i;
        } else if (inSection && !trimmed(lines[i]).empty()) {
            sectionEnd = i + 1;
        }
    }
    const std::string header = "[" + std::string(section) + "]";
    if (entryLine)
        lines[*entryLine] = entry;
    else if (sectionEnd)
        lines.insert(lines.begin() + std::ptrdiff_t(*sectionEnd), entry);
    else
        lines.insert(lines.end(), {header, entry});
    std::string out;
    for (std::string_view line : lines)
        out.append(line).push_back('\n');
    return out;
}

// --- files ---------------------------------------------------------------

QString toQt(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QString userConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

std::optional<std::string> readWholeFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    return bytes.toStdString();
}

bool replaceWholeFile(const std::string& path, const std::string& bytes)
{
    const QString name = QString::fromStdString(path);
    if (!QDir().mkpath(QFileInfo(name).absolutePath()))
        return false;
    QSaveFile file(name);  // no direct-write fallback: atomic or nothing
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

DesktopProfileStore::DesktopProfileStore(std::string_view organisation,
                                         std::string_view application)
    : folder_((userConfigFolder() + '/' + toQt(organisation)).toStdString()),
      profilePath_(folder_ + '/' + std::string(application) + ".conf")
{
}

std::string DesktopProfileStore::filePath(std::string_view file) const
{
    return folder_ + '/' + std::string(file);
}

std::optional<std::string> DesktopProfileStore::readProfileString(std::string_view section,
                                                                  std::string_view name)
{
    QSettings settings(QString::fromStdString(profilePath_), QSettings::IniFormat);
    settings.beginGroup(toQt(section));
    const QVariant value = settings.value(toQt(name));
    // Anything but text (a list, a byte array, an unparsable entry) is not ours.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString().toStdString();
}

bool DesktopProfileStore::writeProfileString(std::string_view section, std::string_view name,
                                             std::string_view value)
{
    QSettings settings(QString::fromStdString(profilePath_), QSettings::IniFormat);
    // QSettings saves through QSaveFile (temporary file, sync, rename); this
    // forbids its fallback of writing over the file in place.
    settings.setAtomicSyncRequired(true);
    settings.beginGroup(toQt(section));
    settings.setValue(toQt(name), toQt(value));
    settings.endGroup();
    settings.sync();
    // A FormatError only says the old file could not be parsed; it was still
    // replaced with what could be read plus the new value.
    return settings.status() != QSettings::AccessError;
}

std::optional<std::string> DesktopProfileStore::readFileString(std::string_view file,
                                                               std::string_view section,
                                                               std::string_view name)
{
    const std::optional<std::string> text = readWholeFile(filePath(file));
    if (!text)
        return std::nullopt;
    return iniFindValue(*text, section, name);
}

bool DesktopProfileStore::writeFileString(std::string_view file, std::string_view section,
                                          std::string_view name, std::string_view value)
{
    const std::string path = filePath(file);
    const std::optional<std::string> old = readWholeFile(path);
    // A file that is there but cannot be read may hold other programs'
    // entries: replacing it would lose them.
    if (!old && QFileInfo::exists(QString::fromStdString(path)))
        return false;
    return replaceWholeFile(path, iniWithValue(old.value_or(std::string()), section, name, value));
}

}  // namespace pq
