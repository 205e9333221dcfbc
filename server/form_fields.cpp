/*
 * Parses, looks up and encodes url-encoded form fields. parseForm splits the body on "&" and each
 * pair at its first "=". It unescapes both halves, then rejects the whole body for any malformed,
 * duplicate, overlong or excess field. formField is the linear lookup, also used to find
 * duplicates. encodeForm writes fields back with the inverse escaping.
 */
#include "server/form_fields.h"

#include <algorithm>

namespace ranking {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] != '%') {
            out += text[i];
        } else {
            // A "%" needs two more bytes: "a%4" fails, while "%41" becomes one byte and i skips
            // both digits.
            if (text.size() - i < 3) return std::nullopt;
            const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += char(high << 4 | low);
            i += 2;
        }
    }
    return out;
}

bool unreserved(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void appendEscaped(std::string& out, std::string_view text)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (char c : text) {
        if (unreserved(c)) {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kDigits[uint8_t(c) >> 4];
            out += kDigits[uint8_t(c) & 15];
        }
    }
}

}  // namespace

std::optional<FormFields> parseForm(std::string_view body)
{
    FormFields fields;
    if (body.empty()) return fields;
    size_t start = 0;
    // The <= turns a trailing "&" into one more, empty pair, which has no "=" and fails: "a=1&" is
    // refused, "a=1" ends after one pass.
    while (start <= body.size()) {
        const size_t end = std::min(body.find('&', start), body.size());
        const std::string_view pair = body.substr(start, end - start);
        const size_t equals = pair.find('=');
        // Before unescaping, a name may be three bytes per decoded byte, since "%XX" yields one;
        // the exact limit is checked after decoding.
        if (fields.size() == kMaxFormFields || equals == std::string_view::npos || equals == 0 ||
            equals > kMaxFieldName * 3)
            return std::nullopt;
        std::optional<std::string> name = unescape(pair.substr(0, equals));
        std::optional<std::string> value = unescape(pair.substr(equals + 1));
        // Duplicates are compared after unescaping, so a name escaped differently still counts as
        // repeated.
        if (!name || !value || name->size() > kMaxFieldName || formField(fields, *name))
            return std::nullopt;
        fields.emplace_back(std::move(*name), std::move(*value));
        start = end + 1;
    }
    return fields;
}

std::optional<std::string> formField(const FormFields& fields, std::string_view name)
{
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return std::nullopt;
}

std::string encodeForm(const FormFields& fields)
{
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        appendEscaped(body, name);
        body += '=';
        appendEscaped(body, value);
    }
    return body;
}

}  // namespace ranking
