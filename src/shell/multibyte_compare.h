// Name comparison in the game's multibyte code page (Shift-JIS): ASCII letters
// match regardless of case, a double-byte character compares as one unit, so
// its second byte is never case-folded even when it looks like a letter.
#pragma once
#include <string_view>

bool mgIsShiftJisLeadByte(unsigned char c);

bool mgEqualsIgnoringCaseMultibyte(std::string_view a, std::string_view b);
