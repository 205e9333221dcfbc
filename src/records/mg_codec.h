// The scrambled text form of byte strings: two check bytes, a bit mixing and a
// position mask, written as uppercase hexadecimal. It holds the player record
// in the profile and carries the ranking payload; both sides must use the
// same two mask bytes (see mg_codec.cpp).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Scrambled uppercase hexadecimal of 2 * (n + 2) characters; "" when n < 2.
// Deterministic: the same bytes always give the same text.
std::string MgEncode(const uint8_t* bytes, int n);

// 1 when `text` decodes to exactly n bytes and both check bytes match; the
// bytes are then in out[0..n). 0 otherwise, and out is left untouched.
// Characters past the last whole pair are ignored.
int MgDecode(std::string_view text, uint8_t* out, int n);

// The byte count `text` would decode to: length / 2 - 2, or 0 when length / 2
// is below 3 (too short for two check bytes and one data byte).
int MgDecodedLength(std::string_view text);

// Each byte as two characters 0-9 A-F, high nibble first.
std::string MgHexEncode(const uint8_t* bytes, int n);
// Reads n bytes from the first 2n characters. Fails (false, out untouched)
// unless length / 2 rounded down equals n and each of those characters is
// 0-9 or A-F; lower case is refused.
bool MgHexDecode(std::string_view text, uint8_t* out, int n);

// The n bytes with their sum modulo 256 inserted: at position 1 when `front`,
// else just before the last byte.
std::vector<uint8_t> MgAddChecksum(const uint8_t* bytes, int n, bool front);
// The inverse: the n - 1 other bytes when the check byte equals the sum of
// the others modulo 256; nullopt when it does not or n < 2.
std::optional<std::vector<uint8_t>> MgRemoveChecksum(const uint8_t* bytes, int n, bool front);
