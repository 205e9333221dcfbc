// Reads what ReplayByteWriter writes, from a byte string it does not own.
// Every read checks the bytes that are left; the first failure sticks (the
// reader is then `failed()` and every later read yields 0), so a caller may
// read a whole group of fields and check once. Varints are taken only in
// their shortest form and within 32 bits, so each value has one encoding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class ReplayByteReader {
public:
    explicit ReplayByteReader(std::string_view bytes) : bytes_(bytes) {}

    uint8_t byte();
    uint16_t u16();
    uint32_t u32();
    uint64_t u64();
    uint32_t varint();
    // A string of at most maxBytes bytes.
    std::string text(size_t maxBytes);
    void skip(size_t n);

    bool failed() const { return failed_; }
    size_t offset() const { return at_; }
    size_t left() const { return bytes_.size() - at_; }

private:
    bool take(size_t n);

    std::string_view bytes_;
    size_t at_ = 0;
    bool failed_ = false;
};
