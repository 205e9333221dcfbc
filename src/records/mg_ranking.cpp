/*
 * Packs a ranking entry into bytes and scrambles them with MgEncode. The bytes are the product
 * code and score text, each behind a one-byte length, then the score value and the record's two
 * stamp words.
 */
#include "records/mg_ranking.h"

#include <vector>

#include "records/mg_codec.h"

namespace {

constexpr size_t kMaxFieldText = 255;

void appendText(std::vector<uint8_t>& bytes, std::string_view text)
{
    text = text.substr(0, kMaxFieldText);
    bytes.push_back(static_cast<uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

void appendU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    // Least significant byte first, so 0x01020304 becomes 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

std::string MgRankingPayload(std::string_view productCode, std::string_view scoreText,
                             uint32_t scoreValue, const MgInfo& record)
{
    std::vector<uint8_t> bytes;
    // The 14 extra bytes are two length bytes plus three 4-byte values.
    bytes.reserve(productCode.size() + scoreText.size() + 14);
    appendText(bytes, productCode);
    appendText(bytes, scoreText);
    appendU32(bytes, scoreValue);
    appendU32(bytes, record.stampTick);
    appendU32(bytes, record.stampTime);
    return MgEncode(bytes.data(), int(bytes.size()));
}
