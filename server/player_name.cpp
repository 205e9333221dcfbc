/*
 * Checks a raw player name in three passes. It decodes strict UTF-8 into code points, trims blanks
 * from both ends and checks the length in code points, then refuses forbidden characters while
 * re-encoding the kept range. Any fault returns nullopt, and no name is ever repaired.
 */
#include "server/player_name.h"

#include <cstdint>
#include <vector>

namespace ranking {

namespace {

// Decodes strict UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF); nullopt on any fault.
std::optional<std::vector<char32_t>> codePoints(std::string_view text)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = uint8_t(text[i]);
        // The lead byte fixes how many continuation bytes follow. 0x80 to 0xC1 are refused because
        // continuation bytes cannot lead and C0 or C1 could only start overlong forms. F5 and
        // above are refused because they would pass U+10FFFF.
        const int extra = lead < 0x80                   ? 0
                          : lead >= 0xC2 && lead < 0xE0 ? 1
                          : lead >= 0xE0 && lead < 0xF0 ? 2
                          : lead >= 0xF0 && lead < 0xF5 ? 3
                                                        : -1;
        // Fewer than extra bytes remain after the lead, so the sequence is truncated.
        if (extra < 0 || text.size() - i <= size_t(extra)) return std::nullopt;
        // Keeps only the lead's payload bits. For C3 A9 this gives 0x03, and the loop then makes
        // 0x03 << 6 | 0x29 = 0xE9.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = uint8_t(text[i + size_t(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = c << 6 | (next & 0x3F);
        }
        // Refuses encodings longer than needed; E0 80 80, for example, decodes to 0, which is
        // below 0x800.
        const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (c < smallest[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return std::nullopt;
        out.push_back(c);
        i += size_t(extra) + 1;
    }
    return out;
}

bool blank(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

bool refused(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::optional<std::string> checkedPlayerName(std::string_view raw)
{
    // Far longer than any allowed name: refused before decoding.
    if (raw.size() > size_t(kMaxNameChars) * 4 + 64) return std::nullopt;
    std::optional<std::vector<char32_t>> chars = codePoints(raw);
    if (!chars) return std::nullopt;
    size_t first = 0, last = chars->size();
    while (first < last && blank((*chars)[first])) ++first;
    while (last > first && blank((*chars)[last - 1])) --last;
    // Length counts code points after trimming, so 16 three-byte characters (48 bytes) pass, while
    // an all-blank name fails.
    if (last == first || last - first > size_t(kMaxNameChars)) return std::nullopt;
    std::string name;
    for (size_t i = first; i < last; ++i) {
        // Only the trimmed range is tested, so a tab at either end is dropped while a tab inside
        // the name refuses it.
        if (refused((*chars)[i])) return std::nullopt;
        appendUtf8(name, (*chars)[i]);
    }
    return name;
}

}  // namespace ranking
