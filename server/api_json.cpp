/*
 * Builds the API's JSON replies by hand. jsonString quotes and escapes one string. rankingJson and
 * errorJson join fixed keys with those escaped strings and with plain numbers from std::to_string.
 * The registration time from isoUtc goes inside quotes without escaping.
 */
#include "server/api_json.h"

#include <cstdio>

#include "server/time_text.h"

namespace ranking {

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        const auto u = uint8_t(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || c == '<' || c == '>' || c == '&' || u == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(u));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string rankingJson(const std::vector<Entry>& entries)
{
    std::string out = "[";
    for (const Entry& e : entries) {
        // Only the first entry has no comma in front of it, because out is still just "[" then; an
        // empty list gives "[]\n".
        if (out.size() > 1) out += ",\n";
        out += "{\"rank\":" + std::to_string(e.rank) + ",\"name\":" + jsonString(e.name) +
               ",\"scoreText\":" + jsonString(e.scoreText) +
               ",\"scoreValue\":" + std::to_string(e.scoreValue) + ",\"registered\":\"" +
               isoUtc(e.registeredAtMs) + "\",\"verified\":" + (e.verified ? "true" : "false") +
               "}";
    }
    return out + "]\n";
}

std::string errorJson(const RefusalText& text)
{
    return "{\"error\":" + jsonString(text.code) + ",\"message\":" + jsonString(text.message) +
           "}\n";
}

}  // namespace ranking
