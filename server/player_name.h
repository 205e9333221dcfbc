// The name a player registers under: UTF-8 as the browser sends it, checked
// before it is stored. Blanks at both ends (ASCII and the ideographic space)
// are dropped; what is left must be 1 to kMaxNameChars characters of valid
// UTF-8 without control characters, line or paragraph separators, or the
// direction overrides that would reorder the rows around it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ranking {

inline constexpr int kMaxNameChars = 16;

std::optional<std::string> checkedPlayerName(std::string_view raw);

}  // namespace ranking
