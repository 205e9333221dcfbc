// CRC-32 of zip and PNG (reflected polynomial 0xEDB88320): guards files
// against damage, proves nothing about who made them.
#pragma once
#include <cstdint>
#include <string_view>

namespace pq {

uint32_t crc32(std::string_view bytes);

}  // namespace pq
