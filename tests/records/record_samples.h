// Records to feed the tests: random ones for round trips and one whose every
// field is known.
#pragma once
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "records/records.h"

// Each byte keeps the low 8 bits of one draw, so a given seed always yields the same bytes; n of 0
// gives an empty vector.
inline std::vector<uint8_t> randomBytes(std::mt19937& rng, size_t n)
{
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
}

// Every byte of the record, padding included, is overwritten with random bytes, so round trips see
// arbitrary field values and not only ones the game would write.
inline MgInfo randomRecord(std::mt19937& rng)
{
    MgInfo record;
    const std::vector<uint8_t> bytes = randomBytes(rng, sizeof record);
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}

inline MgInfo sampleRecord()
{
    // Value-initialised so that unset fields, unused score rows and the bytes after each string
    // are zero.
    MgInfo record{};
    record.stampTick = 0x01020304;
    record.stampTime = 0x0A0B0C0D;
    record.windowX = -12;
    record.windowY = 345;
    record.totalClicks = 4000000000u;
    record.totalPlayMs = 123456;
    MgNameFromUtf8("ぽろった", record.playerName);
    std::strcpy(record.scores[0].scoreText, "12.34");
    MgNameFromUtf8("たろう", record.scores[0].name);
    // The score value is stored as its bitwise complement: ~12340u is 4294954955, and ~15000u
    // below is 4294952295.
    record.scores[0].scoreValue = ~12340u;
    std::strcpy(record.scores[1].scoreText, "15.00");
    MgNameFromUtf8("Bob", record.scores[1].name);
    record.scores[1].scoreValue = ~15000u;
    return record;
}

inline const uint8_t* bytesOf(const MgInfo& record)
{
    return reinterpret_cast<const uint8_t*>(&record);
}

inline std::string encodeRecord(const MgInfo& record)
{
    // Encodes exactly kMgInfoSize bytes from the record's first byte; the tests compare the tool's
    // texts with this.
    return MgEncode(bytesOf(record), kMgInfoSize);
}
