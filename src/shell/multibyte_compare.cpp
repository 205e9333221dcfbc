/*
 * Compares two names a unit at a time: a Shift-JIS lead byte and the byte after it must match
 * exactly, and any other byte matches once ASCII A-Z are folded to lower case.
 */
#include "shell/multibyte_compare.h"

namespace {

unsigned char foldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

}  // namespace

bool mgIsShiftJisLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool mgEqualsIgnoringCaseMultibyte(std::string_view a, std::string_view b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        // A lead byte that ends a is compared as one byte.
        if (mgIsShiftJisLeadByte(ca) && i + 1 < a.size()) {
            if (ca != cb || i + 1 >= b.size() || a[i + 1] != b[i + 1]) return false;
            i += 2;
            continue;
        }
        if (foldAscii(ca) != foldAscii(cb)) return false;
        ++i;
    }
    return i == a.size() && i == b.size();
}
