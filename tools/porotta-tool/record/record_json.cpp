/*
 * Builds an indented JSON text from an MgInfo. recordToJson writes a fixed set of fields in a
 * fixed order, passes every string through quoted, which escapes it and replaces bytes that are
 * not UTF-8, and gets the score list from scoreRows, which stops at the first empty row.
 */
#include "record/record_json.h"

#include <cstdio>

#include "records/mg_codec.h"
#include "records/mg_name.h"

namespace {

// A JSON string literal; well-formed UTF-8 above U+001F passes unchanged and
// each byte that is not UTF-8 (a damaged stamp file, an odd folder name)
// becomes U+FFFD, so the output stays valid UTF-8.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    while (!text.empty()) {
        const char c = text.front();
        // A length of 0 marks a byte that starts no valid UTF-8 sequence.
        const size_t length = MgUtf8SequenceLength(text);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
            out += escape;
        } else if (length == 0) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(text.substr(0, length));
        }
        // A bad byte still moves the text on by one, so the loop always ends.
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return out + '"';
}

std::string number(long long value) { return std::to_string(value); }

std::string scoreRows(const MgInfo& record)
{
    std::string rows;
    for (int i = 0; i < kMgScoreRows; ++i) {
        const MgScoreRow& row = record.scores[i];
        if (MgFieldText(row.scoreText).empty()) break;  // the first empty row ends the table
        // A comma goes before each row except the first.
        rows += rows.empty() ? "\n" : ",\n";
        rows += "    {\"rank\": " + number(i + 1) +
                ", \"text\": " + quoted(MgNameToUtf8(row.scoreText)) +
                ", \"name\": " + quoted(MgNameToUtf8(row.name)) +
                ", \"value\": " + number(row.scoreValue) + "}";
    }
    // An empty table, including one whose first row is empty, prints as [].
    return rows.empty() ? "[]" : "[" + rows + "\n  ]";
}

}  // namespace

std::string recordToJson(const MgInfo& record, const RecordJsonContext& context)
{
    // The first 8 bytes of the record, hex-encoded.
    const std::string stampHex = MgHexEncode(reinterpret_cast<const uint8_t*>(&record), 8);
    std::string json = "{\n";
    json += "  \"profile\": " + quoted(context.profilePath) + ",\n";
    json += "  \"stamp\": {\"tick\": " + number(record.stampTick) +
            ", \"time\": " + number(record.stampTime) + ", \"hex\": " + quoted(stampHex) + "},\n";
    json += "  \"stampFile\": " +
            (context.stampFile ? quoted(*context.stampFile) : std::string("null")) + ",\n";
    json += "  \"window\": {\"x\": " + number(record.windowX) +
            ", \"y\": " + number(record.windowY) + "},\n";
    json += "  \"totalClicks\": " + number(record.totalClicks) + ",\n";
    json += "  \"totalPlayMs\": " + number(record.totalPlayMs) + ",\n";
    json += "  \"playerName\": " + quoted(MgNameToUtf8(record.playerName)) + ",\n";
    json += "  \"scores\": " + scoreRows(record) + "\n";
    return json + "}\n";
}
