// Appends the replay file's primitive values to a byte string: fixed-width
// little-endian integers, unsigned LEB128 varints (at most 5 bytes for 32
// bits) and length-prefixed strings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class ReplayByteWriter {
public:
    void byte(uint8_t b) { bytes_.push_back(static_cast<char>(b)); }
    void u16(uint16_t v);
    void u32(uint32_t v);
    void u64(uint64_t v);
    void varint(uint32_t v);
    void text(std::string_view s);  // varint length, then the bytes
    void raw(std::string_view s) { bytes_.append(s); }

    const std::string& bytes() const { return bytes_; }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};
