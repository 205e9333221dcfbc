// The INI text of the files the program keeps its settings in (the profile
// and small named files such as the identity stamp file). Plain text work,
// no files and no toolkit: the stores read a file once, look values up in
// its text and write back the text these functions made.
//
// "[section]" lines open sections and "name=value" lines hold values; lines
// starting with ';' or '#' are comments. Section and value names compare
// without regard to ASCII case, blanks (space, tab, carriage return) around
// names and values are ignored, a UTF-8 byte order mark before the first
// line is skipped, and the first entry of a name in any section of the name
// counts. A change rewrites the one line of its entry or adds one: every
// other line (comments, blank lines, other programs' entries, bytes that are
// not UTF-8, carriage returns) comes out exactly as it went in.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace pq {

// The value of the entry `name` in `section`, blanks around it removed;
// nullopt when the text has no such entry.
std::optional<std::string> iniFindValue(std::string_view text, std::string_view section,
                                        std::string_view name);

// `text` with the entry set: replaced where iniFindValue() finds it, else
// added after the last non-blank line of the first section of the name, else
// in a new section at the end. Every line ends in '\n' afterwards (a last
// line without one gets it). Only for entries iniCanHold() accepts.
std::string iniWithValue(std::string_view text, std::string_view section, std::string_view name,
                         std::string_view value);

// Whether iniFindValue() on iniWithValue()'s text gives `value` back, so the
// entry may be written: no line breaks in any of the three and no blanks
// around them, a name that is not empty, has no '=' and starts no section or
// comment, and a section name without ']'.
bool iniCanHold(std::string_view section, std::string_view name, std::string_view value);

// Whether a value is plain text as every reader of such files takes it as it
// stands: valid UTF-8 without control characters, not starting with '@'
// (which marks typed values) and without the characters some readers take
// as quotes, escapes, list separators or comments ('"', '\\', ',', ';', '#').
// The profile holds only such values.
bool iniIsPlainValue(std::string_view value);

}  // namespace pq
