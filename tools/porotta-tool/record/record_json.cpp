#include "record/record_json.h"

#include <cstdio>

#include "records/mg_codec.h"
#include "records/mg_name.h"

namespace {

// A JSON string literal; everything above U+001F passes unchanged.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string number(long long value) { return std::to_string(value); }

std::string scoreRows(const MgInfo& record)
{
    std::string rows;
    for (int i = 0; i < kMgScoreRows; ++i) {
        const MgScoreRow& row = record.scores[i];
        if (MgFieldText(row.scoreText).empty())
            break;  // the first empty row ends the table
        rows += rows.empty() ? "\n" : ",\n";
        rows += "    {\"rank\": " + number(i + 1) +
                ", \"text\": " + quoted(MgNameToUtf8(row.scoreText)) +
                ", \"name\": " + quoted(MgNameToUtf8(row.name)) +
                ", \"value\": " + number(row.scoreValue) + "}";
    }
    return rows.empty() ? "[]" : "[" + rows + "\n  ]";
}

}  // namespace

std::string recordToJson(const MgInfo& record, const RecordJsonContext& context)
{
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
