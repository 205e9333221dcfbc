// The player record: everything the program remembers about its player, kept
// as one 364-byte little-endian layout without padding. The struct IS the
// stored layout; the encoded profile text is made from exactly these bytes, so
// every field sits at a fixed offset checked below.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

inline constexpr int kMgScoreRows = 10;
// Names are kept as Shift-JIS (CP932) bytes; a name uses at most this many
// bytes of its field, the rest holds the terminating NUL.
inline constexpr int kMgNameMaxBytes = 16;

struct MgScoreRow {
    char scoreText[9];    // as shown ("12.34"); empty marks an empty row
    char name[19];        // player name, Shift-JIS, NUL-terminated
    uint32_t scoreValue;  // ordering value, larger is better
};

struct MgInfo {
    uint32_t stampTick;               // identity stamp, first half: tick count when made
    uint32_t stampTime;               // identity stamp, second half: calendar seconds when made
    int32_t windowX;                  // main window's left edge, screen pixels
    int32_t windowY;                  // main window's top edge
    uint32_t totalClicks;             // clicks in the game view, wraps
    uint32_t totalPlayMs;             // milliseconds spent running, wraps
    char playerName[20];              // last name entered, Shift-JIS, NUL-terminated
    MgScoreRow scores[kMgScoreRows];  // best first; the first empty row ends the table
};

inline constexpr int kMgInfoSize = 364;

static_assert(std::endian::native == std::endian::little,
              "the record is stored as the in-memory bytes of MgInfo");
static_assert(std::is_trivially_copyable_v<MgInfo> && std::is_standard_layout_v<MgInfo>);
static_assert(sizeof(MgScoreRow) == 32);
static_assert(offsetof(MgScoreRow, scoreText) == 0);
static_assert(offsetof(MgScoreRow, name) == 9);
static_assert(offsetof(MgScoreRow, scoreValue) == 28);
static_assert(sizeof(MgInfo) == kMgInfoSize);
static_assert(offsetof(MgInfo, stampTick) == 0);
static_assert(offsetof(MgInfo, stampTime) == 4);
static_assert(offsetof(MgInfo, windowX) == 8);
static_assert(offsetof(MgInfo, windowY) == 12);
static_assert(offsetof(MgInfo, totalClicks) == 16);
static_assert(offsetof(MgInfo, totalPlayMs) == 20);
static_assert(offsetof(MgInfo, playerName) == 24);
static_assert(offsetof(MgInfo, scores) == 44);
