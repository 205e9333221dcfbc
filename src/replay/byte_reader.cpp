/*
 * Decodes little-endian values from a borrowed byte view. Every read passes through take, which
 * checks the bytes left and sets the sticky failure flag. After that flag is set, every read
 * returns 0 or an empty string and the offset stops moving.
 */
#include "replay/byte_reader.h"

bool ReplayByteReader::take(size_t n)
{
    // Once failed, even take(0) fails, so nothing reads past a bad field.
    if (failed_ || n > left()) {
        failed_ = true;
        return false;
    }
    return true;
}

uint8_t ReplayByteReader::byte()
{
    if (!take(1)) return 0;
    return static_cast<uint8_t>(bytes_[at_++]);
}

uint16_t ReplayByteReader::u16()
{
    // Read in its own statement so the low byte is surely taken first; inside one expression the
    // two calls could run in either order.
    const uint16_t low = byte();
    return static_cast<uint16_t>(low | (byte() << 8));
}

uint32_t ReplayByteReader::u32()
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(byte()) << (8 * i);
    return v;
}

uint64_t ReplayByteReader::u64()
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(byte()) << (8 * i);
    return v;
}

uint32_t ReplayByteReader::varint()
{
    uint32_t v = 0;
    // Shifts 0, 7, 14, 21 and 28 allow at most five bytes.
    for (int shift = 0; shift < 35; shift += 7) {
        const uint8_t b = byte();
        if (failed_) return 0;
        const bool last = (b & 0x80) == 0;
        // The fifth byte holds the top 4 bits; a zero last byte after the
        // first would be a longer spelling of a smaller value.
        if ((shift == 28 && b > 0x0F) || (last && b == 0 && shift > 0)) break;
        v |= static_cast<uint32_t>(b & 0x7F) << shift;
        if (last) return v;
    }
    // Five bytes that all carry the continuation bit.
    failed_ = true;
    return 0;
}

std::string ReplayByteReader::text(size_t maxBytes)
{
    const uint32_t n = varint();
    // An over-long length sets the flag, so take fails and no bytes are consumed even if enough
    // are left.
    if (n > maxBytes) failed_ = true;
    if (!take(n)) return {};
    std::string s(bytes_.substr(at_, n));
    at_ += n;
    return s;
}

void ReplayByteReader::skip(size_t n)
{
    if (take(n)) at_ += n;
}
