/*
 * Builds the one-line activation request and parses a received one, keeping only a single
 * printable token.
 */
#include "shell/activate_request.h"

#include <algorithm>

namespace {

constexpr std::string_view kVerb = "activate";

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string mgActivateRequest(std::string_view token)
{
    std::string line(kVerb);
    if (!token.empty()) line.append(" ").append(token);
    return line + "\n";
}

std::optional<std::string> mgParseActivateRequest(std::string_view line)
{
    line = trimmed(line);
    // The size limit applies to the trimmed line, whose line end has already been removed.
    if (line.size() > kMgMaxActivateRequest || line.substr(0, kVerb.size()) != kVerb)
        return std::nullopt;
    std::string_view token = line.substr(kVerb.size());
    if (!token.empty() && token.front() != ' ') return std::nullopt;  // "activated", ...
    token = trimmed(token);
    // After trimming, any space or control byte left means more than one word: "activate a b"
    // yields an empty token, not a rejection.
    if (std::any_of(token.begin(), token.end(), [](char c) { return c <= ' ' || c > '~'; }))
        return std::string();
    return std::string(token);
}
