#include "round/round_script.h"

#include <cstdio>

namespace {

struct EventName {
    const char* name;
    RoundEventKind kind;
};

constexpr EventName kEventNames[] = {
    {"down", RoundEventKind::Down},       {"up", RoundEventKind::Up},
    {"rdown", RoundEventKind::RightDown}, {"rup", RoundEventKind::RightUp},
    {"move", RoundEventKind::Move},       {"start", RoundEventKind::Start},
    {"pause", RoundEventKind::Pause},     {"reset", RoundEventKind::Reset},
};

bool eventKind(const std::string& word, RoundEventKind& kind)
{
    for (const EventName& e : kEventNames)
        if (word == e.name) {
            kind = e.kind;
            return true;
        }
    return false;
}

// A coordinate: optional minus sign and digits, within the signed 16 bits the
// mouse messages carry.
bool parseCoordinate(const std::string& text, int& value)
{
    const bool negative = !text.empty() && text[0] == '-';
    uint32_t magnitude = 0;
    if (!parseRoundNumber(negative ? text.substr(1) : text, negative ? 32768 : 32767, magnitude))
        return false;
    value = negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
    return true;
}

// The one definition of the blanks between words, used both to find blank
// lines and to split words: space, tab, CR, vertical tab and form feed.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A word of the script as an error quotes it: at most a short excerpt, with
// anything unprintable escaped, so a huge or binary token can't flood the
// terminal.
std::string quoted(const std::string& word)
{
    constexpr size_t kExcerpt = 32;
    std::string out = "'";
    for (size_t i = 0; i < word.size() && i < kExcerpt; ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    out += word.size() > kExcerpt ? "'... (" + std::to_string(word.size()) + " bytes)" : "'";
    return out;
}

// Parses one line that holds at least one word into `e`; returns an error
// text, empty when fine.
std::string parseLine(const std::vector<std::string>& w, RoundEvent& e)
{
    if (!parseRoundNumber(w[0], kRoundMaxMs, e.ms))
        return "time " + quoted(w[0]) + " is not a whole number of milliseconds up to " +
               std::to_string(kRoundMaxMs);
    if (w.size() < 2) return "missing event after the time";
    if (!eventKind(w[1], e.kind))
        return "unknown event " + quoted(w[1]) +
               " (down, up, rdown, rup, move, start, pause, reset)";
    if (e.kind != RoundEventKind::Move) {
        if (w.size() > 2)
            return quoted(w[1]) + " takes no coordinates (button events use the last move)";
        return {};
    }
    if (w.size() < 4) return "move needs X and Y";
    if (w.size() > 4) return "unexpected text after move X Y";
    if (!parseCoordinate(w[2], e.x) || !parseCoordinate(w[3], e.y))
        return "coordinates must be whole numbers from -32768 to 32767";
    return {};
}

}  // namespace

bool parseRoundNumber(const std::string& text, uint32_t max, uint32_t& value)
{
    if (text.empty() || text.size() > 10) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > max) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

bool parseRoundScript(std::istream& in, std::vector<RoundEvent>& events, std::string& error)
{
    std::string line;
    uint32_t lastMs = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::vector<std::string> words = wordsOf(line);
        if (words.empty() || words[0][0] == '#') continue;
        RoundEvent e;
        e.line = number;
        std::string problem = parseLine(words, e);
        if (problem.empty() && e.ms < lastMs)
            problem =
                "time " + std::to_string(e.ms) + " goes back before " + std::to_string(lastMs);
        if (!problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
        lastMs = e.ms;
        events.push_back(e);
    }
    if (in.bad()) {
        error = "cannot read the script";
        return false;
    }
    return true;
}
