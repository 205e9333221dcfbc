// The body of a posted HTML form (application/x-www-form-urlencoded), read
// strictly: at most kMaxFormFields fields, names of at most kMaxFieldName
// bytes, each name once, every "%" followed by two hexadecimal digits, "+"
// for a space. Anything else is no form at all. Values are bytes: the caller
// checks what they must hold.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ranking {

inline constexpr size_t kMaxFormFields = 8;
inline constexpr size_t kMaxFieldName = 32;

using FormFields = std::vector<std::pair<std::string, std::string>>;

std::optional<FormFields> parseForm(std::string_view body);
// The value of the field called name, if the form has one.
std::optional<std::string> formField(const FormFields& fields, std::string_view name);
// The body a browser would send for these fields (every byte but letters,
// digits and "-._~" escaped; spaces as "+").
std::string encodeForm(const FormFields& fields);

}  // namespace ranking
