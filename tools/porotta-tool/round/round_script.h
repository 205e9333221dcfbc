// The round runner's input: one event a line, MS being the virtual
// milliseconds since the game module's start (0 to 3600000, never going
// back), then one of
//   MS move X Y   (X, Y: -32768 to 32767, game-area coordinates)
//   MS down | up | rdown | rup | start | pause | reset
// Words are separated by spaces, tabs, CR, vertical tabs or form feeds.
// Blank lines and lines whose first word starts with # are ignored.
#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

enum class RoundEventKind { Down, Up, RightDown, RightUp, Move, Start, Pause, Reset };

struct RoundEvent {
    uint32_t ms = 0;
    RoundEventKind kind = RoundEventKind::Move;
    int x = 0;  // Move only: game-area coordinates
    int y = 0;
    int line = 0;
};

// Longest run a script or --until-ms may ask for: one hour of virtual time.
inline constexpr uint32_t kRoundMaxMs = 3600000;

// Parses a whole script. False with `error` ("line N: ...") at the first
// malformed line; `events` is then incomplete and must not be used.
bool parseRoundScript(std::istream& in, std::vector<RoundEvent>& events, std::string& error);

// Parses a decimal number of at most `max` made of digits only.
bool parseRoundNumber(const std::string& text, uint32_t max, uint32_t& value);
