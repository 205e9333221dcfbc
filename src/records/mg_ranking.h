// The text that carries the best result to the internet ranking.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/mg_info.h"

// MgEncode of: code length (1 byte), the code, score text length (1 byte),
// the score text, the score value, stampTick, stampTime (each 32-bit
// little-endian). Only the record's identity stamp is read. Each text is cut
// to 255 bytes so that its length byte tells the truth.
std::string MgRankingPayload(std::string_view productCode, std::string_view scoreText,
                             uint32_t scoreValue, const MgInfo& record);
