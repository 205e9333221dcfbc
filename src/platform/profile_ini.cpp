#include "platform/profile_ini.h"

#include <cstdint>
#include <vector>

namespace pq {

namespace {

using Lines = std::vector<std::string_view>;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool isTrimmed(std::string_view s) { return trimmed(s).size() == s.size(); }

bool sameName(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The text after a byte order mark, if it has one.
std::string_view body(std::string_view text)
{
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    return text;
}

Lines splitLines(std::string_view text)
{
    Lines lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

bool opensComment(std::string_view s) { return s.starts_with(';') || s.starts_with('#'); }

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
    const std::string_view key = trimmed(line.substr(0, equals));
    if (equals == std::string_view::npos || opensComment(key) || !sameName(key, name))
        return std::nullopt;
    return trimmed(line.substr(equals + 1));
}

// The line holding the entry: the first in any section of the name.
std::optional<size_t> entryLine(const Lines& lines, std::string_view section, std::string_view name)
{
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (const auto opened = sectionOf(lines[i]))
            inSection = sameName(*opened, section);
        else if (inSection && entryValue(lines[i], name))
            return i;
    }
    return std::nullopt;
}

// The index after the last non-blank line of the first section of the name.
std::optional<size_t> sectionEnd(const Lines& lines, std::string_view section)
{
    std::optional<size_t> end;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (const auto opened = sectionOf(lines[i])) {
            if (end) break;
            if (sameName(*opened, section)) end = i + 1;
        } else if (end && !trimmed(lines[i]).empty()) {
            end = i + 1;
        }
    }
    return end;
}

// How long the UTF-8 sequence a byte leads is; 0 for a byte that leads none.
size_t utf8LengthOf(uint8_t lead)
{
    if (lead < 0x80) return 1;
    if (lead < 0xC2) return 0;  // a continuation byte, or an overlong two-byte form
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return lead < 0xF5 ? 4 : 0;
}

// The length of the UTF-8 sequence at the start of `s`, or 0 when it is not
// a valid one (overlong forms, surrogates and code points past U+10FFFF too).
size_t utf8SequenceLength(std::string_view s)
{
    const auto byte = [&](size_t i) { return uint8_t(s[i]); };
    const uint8_t lead = byte(0);
    const size_t length = utf8LengthOf(lead);
    if (length == 0 || length > s.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    // The second byte's range rules out the overlong and surrogate forms.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F) ||
        (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F))
        return 0;
    return length;
}

bool isPlainCharacter(char c)
{
    constexpr std::string_view kSpecial = "\"\\,;#";
    return uint8_t(c) >= 0x20 && c != 0x7F && kSpecial.find(c) == std::string_view::npos;
}

}  // namespace

std::optional<std::string> iniFindValue(std::string_view text, std::string_view section,
                                        std::string_view name)
{
    const Lines lines = splitLines(body(text));
    const std::optional<size_t> line = entryLine(lines, section, name);
    if (!line) return std::nullopt;
    return std::string(*entryValue(lines[*line], name));
}

std::string iniWithValue(std::string_view text, std::string_view section, std::string_view name,
                         std::string_view value)
{
    const std::string_view rest = body(text);
    Lines lines = splitLines(rest);
    // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict, a false
    // alarm) on "literal" + std::string temporaries.
    std::string entry(name);
    entry.append("=").append(value);
    std::string header = "[";
    header.append(section).append("]");
    if (const auto at = entryLine(lines, section, name))
        lines[*at] = entry;
    else if (const auto end = sectionEnd(lines, section))
        lines.insert(lines.begin() + std::ptrdiff_t(*end), entry);
    else
        lines.insert(lines.end(), {header, entry});
    std::string out(text.substr(0, text.size() - rest.size()));
    for (std::string_view line : lines) out.append(line).push_back('\n');
    return out;
}

bool iniCanHold(std::string_view section, std::string_view name, std::string_view value)
{
    const auto oneLine = [](std::string_view s) {
        return s.find_first_of("\r\n") == std::string_view::npos && isTrimmed(s);
    };
    return oneLine(section) && oneLine(name) && oneLine(value) &&
           section.find(']') == std::string_view::npos && !name.empty() &&
           name.find('=') == std::string_view::npos && !name.starts_with('[') &&
           !opensComment(name);
}

bool iniIsPlainValue(std::string_view value)
{
    if (value.starts_with('@')) return false;
    while (!value.empty()) {
        const size_t length = utf8SequenceLength(value);
        if (length == 0 || (length == 1 && !isPlainCharacter(value.front()))) return false;
        value.remove_prefix(length);
    }
    return true;
}

}  // namespace pq
