/*
 * Mirrors the record's first 8 bytes as hex text in the stamp file. MgReadStamp prefers the file's
 * value. When that value is missing or does not decode, it makes a stamp from the tick count and
 * the calendar time and writes it back, so later reads find the same stamp.
 */
#include "records/mg_stamp.h"

#include <ctime>

#include "platform/clock.h"
#include "records/mg_codec.h"

namespace {

constexpr int kStampBytes = 8;
// The value is read into a buffer of 64 characters, terminator included.
constexpr size_t kStampReadLimit = 63;

// The stamp is the record's first 8 bytes: stampTick, then stampTime.
uint8_t* stampBytes(MgInfo& record) { return reinterpret_cast<uint8_t*>(&record); }
const uint8_t* stampBytes(const MgInfo& record)
{
    return reinterpret_cast<const uint8_t*>(&record);
}

}  // namespace

void MgReadStamp(pq::ProfileStore& store, std::string_view productCode, MgInfo& record)
{
    std::string text =
        store.readFileString(kMgStampFile, kMgStampSection, productCode).value_or(std::string());
    // Judges a longer value only by its first 63 characters, as the buffer read would.
    if (text.size() > kStampReadLimit) text.resize(kStampReadLimit);
    if (!text.empty() && MgHexDecode(text, stampBytes(record), kStampBytes)) return;
    record.stampTick = pq::clock().tickCount();
    record.stampTime = static_cast<uint32_t>(std::time(nullptr));
    // Stores the new stamp at once so a lost record gets this same stamp back next time.
    MgWriteStamp(store, productCode, record);
}

bool MgWriteStamp(pq::ProfileStore& store, std::string_view productCode, const MgInfo& record)
{
    return store.writeFileString(kMgStampFile, kMgStampSection, productCode,
                                 MgHexEncode(stampBytes(record), kStampBytes));
}
