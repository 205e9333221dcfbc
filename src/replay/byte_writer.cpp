/*
 * Encodes the replay primitives little-endian, mirroring ReplayByteReader byte for byte.
 */
#include "replay/byte_writer.h"

void ReplayByteWriter::u16(uint16_t v)
{
    byte(static_cast<uint8_t>(v));
    byte(static_cast<uint8_t>(v >> 8));
}

void ReplayByteWriter::u32(uint32_t v)
{
    for (int i = 0; i < 4; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
}

void ReplayByteWriter::u64(uint64_t v)
{
    for (int i = 0; i < 8; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
}

void ReplayByteWriter::varint(uint32_t v)
{
    // Low 7 bits first, with the top bit set on all but the last: 300 becomes 0xAC 0x02.
    while (v >= 0x80) {
        byte(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    byte(static_cast<uint8_t>(v));
}

void ReplayByteWriter::text(std::string_view s)
{
    varint(static_cast<uint32_t>(s.size()));
    raw(s);
}
