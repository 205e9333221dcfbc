// What a second start sends the running copy over its private socket: one
// line, "activate" and the desktop's activation token when there is one.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// Bytes a request may take, its line end included; a longer one is dropped.
inline constexpr size_t kMgMaxActivateRequest = 4096;

// The request line for a token (empty: none), its line end included.
std::string mgActivateRequest(std::string_view token);

// The token of a received line (surrounding white space ignored), empty when
// it had none or one that is not a single printable word: the window still
// comes forward, only without the desktop's leave to take the focus.
// Nothing for a line that is no request.
std::optional<std::string> mgParseActivateRequest(std::string_view line);
