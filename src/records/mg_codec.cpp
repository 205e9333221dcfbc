#include "records/mg_codec.h"

#include <array>
#include <bit>
#include <climits>
#include <cstring>

namespace {

// The masking step's two fixed bytes, the first for even positions of the
// scrambled bytes and the second for odd ones. Any fixed pair works; these are
// part of the stored format and of the ranking protocol: changing them makes
// every saved profile fall back to the defaults and every submission unreadable
// to the ranking server.
constexpr uint8_t kMgMaskEven = 0x5A;
constexpr uint8_t kMgMaskOdd = 0xC3;

constexpr char kHexDigits[] = "0123456789ABCDEF";

// 0-15 for the characters MgHexDecode accepts, 0xFF for every other byte.
constexpr std::array<uint8_t, 256> kNibbleOf = [] {
    std::array<uint8_t, 256> table{};
    table.fill(0xFF);
    for (int i = 0; i < 16; ++i)
        table[static_cast<uint8_t>(kHexDigits[i])] = static_cast<uint8_t>(i);
    return table;
}();

uint8_t sumOf(const uint8_t* bytes, size_t n)
{
    unsigned sum = 0;
    for (size_t i = 0; i < n; ++i) sum += bytes[i];
    return static_cast<uint8_t>(sum);
}

size_t checkIndex(size_t withCheck, bool front) { return front ? 1 : withCheck - 2; }

// out[0..n] = in[0..n) with the check byte inserted; n >= 1, no overlap.
void addChecksumInto(const uint8_t* in, size_t n, bool front, uint8_t* out)
{
    const size_t at = checkIndex(n + 1, front);
    std::memcpy(out, in, at);
    out[at] = sumOf(in, n);
    std::memcpy(out + at + 1, in + at, n - at);
}

// out[0..n-1) = in[0..n) without its check byte, if it matches; n >= 2.
// `out` may equal `in`.
bool removeChecksumInto(const uint8_t* in, size_t n, bool front, uint8_t* out)
{
    const size_t at = checkIndex(n, front);
    const uint8_t check = in[at];
    if (static_cast<uint8_t>(sumOf(in, n) - check) != check) return false;
    std::memmove(out, in, at);
    std::memmove(out + at, in + at + 1, n - at - 1);
    return true;
}

// Round i rotates every byte but a[i] left by (a[i] mod 8), a[i] read as it
// stands after rounds 0..i-1. So byte i ends up rotated by the sum of all
// rounds' counts except its own: one pass finds the counts (each byte's
// current value is its starting value rotated by the counts so far), a second
// rotates each byte once. `counts` is scratch of m bytes.
void mixBits(uint8_t* a, size_t m, uint8_t* counts)
{
    unsigned total = 0;
    for (size_t i = 0; i < m; ++i) {
        counts[i] = std::rotl(a[i], int(total & 7)) & 7;
        total += counts[i];
    }
    for (size_t i = 0; i < m; ++i) a[i] = std::rotl(a[i], int((total - counts[i]) & 7));
}

// The rounds undone from the last: before undoing round i, byte i has been
// rotated right by the counts of the rounds already undone, which gives back
// the value round i read.
void unmixBits(uint8_t* a, size_t m, uint8_t* counts)
{
    unsigned total = 0;
    for (size_t i = m; i-- > 0;) {
        counts[i] = std::rotr(a[i], int(total & 7)) & 7;
        total += counts[i];
    }
    for (size_t i = 0; i < m; ++i) a[i] = std::rotr(a[i], int((total - counts[i]) & 7));
}

void applyMask(uint8_t* e, size_t n)
{
    for (size_t i = 0; i < n; ++i) e[i] ^= (i % 2 == 0) ? kMgMaskEven : kMgMaskOdd;
}

void hexInto(const uint8_t* bytes, size_t n, char* out)
{
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = kHexDigits[bytes[i] >> 4];
        out[2 * i + 1] = kHexDigits[bytes[i] & 15];
    }
}

bool unhexInto(const char* text, size_t n, uint8_t* out)
{
    for (size_t i = 0; i < n; ++i) {
        const uint8_t high = kNibbleOf[static_cast<uint8_t>(text[2 * i])];
        const uint8_t low = kNibbleOf[static_cast<uint8_t>(text[2 * i + 1])];
        if ((high | low) & 0xF0) return false;
        out[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return true;
}

}  // namespace

std::string MgHexEncode(const uint8_t* bytes, int n)
{
    if (n <= 0) return {};
    std::string text(2 * size_t(n), '\0');
    hexInto(bytes, size_t(n), text.data());
    return text;
}

bool MgHexDecode(std::string_view text, uint8_t* out, int n)
{
    if (n < 0 || text.size() / 2 != size_t(n)) return false;
    if (n == 0) return true;  // nothing to read; `out` may then be null
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    if (!unhexInto(text.data(), size_t(n), bytes.data())) return false;
    std::memcpy(out, bytes.data(), bytes.size());
    return true;
}

std::vector<uint8_t> MgAddChecksum(const uint8_t* bytes, int n, bool front)
{
    if (n <= 0) return {0};  // the sum of nothing
    std::vector<uint8_t> out(size_t(n) + 1);
    addChecksumInto(bytes, size_t(n), front, out.data());
    return out;
}

std::optional<std::vector<uint8_t>> MgRemoveChecksum(const uint8_t* bytes, int n, bool front)
{
    if (n < 2) return std::nullopt;
    std::vector<uint8_t> out(bytes, bytes + n);
    if (!removeChecksumInto(out.data(), size_t(n), front, out.data())) return std::nullopt;
    out.pop_back();
    return out;
}

std::string MgEncode(const uint8_t* bytes, int n)
{
    if (n < 2) return {};
    const size_t m = size_t(n) + 1;
    // e (n + 2 bytes) followed by the mixing's scratch (m bytes).
    std::vector<uint8_t> work(2 * m + 1);
    uint8_t* e = work.data();
    addChecksumInto(bytes, size_t(n), true, e);
    mixBits(e, m, e + m + 1);
    const uint8_t outerCheck = sumOf(e, m);
    e[m] = e[m - 1];  // the outer check goes just before the last byte
    e[m - 1] = outerCheck;
    applyMask(e, m + 1);
    std::string text(2 * (m + 1), '\0');
    hexInto(e, m + 1, text.data());
    return text;
}

int MgDecode(std::string_view text, uint8_t* out, int n)
{
    if (n <= 0) return 0;
    const size_t k = text.size() / 2;
    // Besides two check bytes the text must hold exactly n bytes; checking it
    // first keeps a huge text from costing more than this comparison.
    if (k < 3 || k != size_t(n) + 2) return 0;
    std::vector<uint8_t> work(2 * k);
    uint8_t* e = work.data();
    if (!unhexInto(text.data(), k, e)) return 0;
    applyMask(e, k);
    if (!removeChecksumInto(e, k, false, e)) return 0;
    const size_t m = k - 1;
    unmixBits(e, m, e + k);
    if (!removeChecksumInto(e, m, true, e)) return 0;
    std::memcpy(out, e, size_t(n));
    return 1;
}

int MgDecodedLength(std::string_view text)
{
    const size_t k = text.size() / 2;
    if (k < 3) return 0;
    return k - 2 > size_t(INT_MAX) ? INT_MAX : int(k - 2);
}
