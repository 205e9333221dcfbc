// libFuzzer target: any settings file text, and any entry to set in it. The
// input's first three lines are the section, the name and the value; the
// rest is the file's text. An entry the text can hold reads back as set,
// setting it again changes nothing, and every other line of the file comes
// out exactly as it went in: the new text is the old one with the entry's
// line replaced or added (after a new section line, at the end).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile_ini.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The next line of `input`, taken off it.
std::string_view takeLine(std::string_view& input)
{
    const size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return line;
}

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) lines.push_back(takeLine(text));
    return lines;
}

// Whether `after` is `before` with one line replaced by `entry`, or `entry`
// inserted, or `header` and `entry` added at the end.
bool onlyTheEntryChanged(const std::vector<std::string_view>& before,
                         const std::vector<std::string_view>& after, std::string_view entry,
                         std::string_view header)
{
    size_t same = 0;
    while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
    const auto restEqual = [&](size_t from, size_t to) {
        return std::equal(before.begin() + std::ptrdiff_t(from), before.end(),
                          after.begin() + std::ptrdiff_t(to), after.end());
    };
    if (after.size() == before.size())
        return same == before.size() || (after[same] == entry && restEqual(same + 1, same + 1));
    if (after.size() == before.size() + 1) return after[same] == entry && restEqual(same, same + 1);
    return after.size() == before.size() + 2 && same == before.size() && after[same] == header &&
           after[same + 1] == entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string section(takeLine(input));
    const std::string name(takeLine(input));
    const std::string value(takeLine(input));
    const std::string_view text = input;

    const std::optional<std::string> old = pq::iniFindValue(text, section, name);
    pq::iniIsPlainValue(value);
    if (old) pq::iniIsPlainValue(*old);
    if (!pq::iniCanHold(section, name, value)) return 0;

    const std::string changed = pq::iniWithValue(text, section, name, value);
    if (pq::iniFindValue(changed, section, name) != value) std::abort();
    if (pq::iniWithValue(changed, section, name, value) != changed) std::abort();
    const bool marked = text.starts_with(kByteOrderMark);
    if (std::string_view(changed).starts_with(kByteOrderMark) != marked) std::abort();
    const size_t skip = marked ? kByteOrderMark.size() : 0;
    std::string entry = name;
    entry.append("=").append(value);
    std::string header = "[";
    header.append(section).append("]");
    if (!onlyTheEntryChanged(linesOf(text.substr(skip)),
                             linesOf(std::string_view(changed).substr(skip)), entry, header))
        std::abort();
    return 0;
}
