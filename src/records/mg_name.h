// Names between the interface's UTF-8 and the record's Shift-JIS (CP932)
// text fields. Fields are read only up to their own size, so a record from
// elsewhere without a terminating NUL is still read safely.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "records/mg_info.h"

// Writes `utf8` into the field as CP932 and NUL-terminates it, using at most
// min(maxBytes, fieldSize - 1) bytes and never splitting a character: a name
// too long loses whole characters from its end. Characters CP932 lacks and
// bytes that are not UTF-8 become '?'; a NUL ends the name. The rest of the
// field is zeroed. Returns the bytes used.
size_t MgNameFromUtf8(std::string_view utf8, char* field, size_t fieldSize,
                      size_t maxBytes = kMgNameMaxBytes);

// The bytes `utf8` takes as CP932, or kMgNotCp932 unless every character is
// well-formed and has a CP932 form (a NUL has none): only then is a name
// made of it stored exactly as it reads.
inline constexpr size_t kMgNotCp932 = static_cast<size_t>(-1);
size_t MgCp932Size(std::string_view utf8);

inline bool MgUtf8FitsCp932(std::string_view utf8) { return MgCp932Size(utf8) != kMgNotCp932; }

// The field's text up to its NUL (or its end) as UTF-8; bytes that are not
// CP932 become U+FFFD.
std::string MgNameToUtf8(const char* field, size_t fieldSize);

// Length of the well-formed UTF-8 sequence `text` starts with, 0 if it does
// not start with one (empty, stray continuation byte, overlong form,
// surrogate, beyond U+10FFFF, or cut short).
size_t MgUtf8SequenceLength(std::string_view text);

// The field's bytes up to its NUL or its end.
std::string_view MgFieldText(const char* field, size_t fieldSize);

template<size_t N> size_t MgNameFromUtf8(std::string_view utf8, char (&field)[N])
{
    return MgNameFromUtf8(utf8, field, N);
}
template<size_t N> std::string MgNameToUtf8(const char (&field)[N])
{
    return MgNameToUtf8(field, N);
}
template<size_t N> std::string_view MgFieldText(const char (&field)[N])
{
    return MgFieldText(field, N);
}
