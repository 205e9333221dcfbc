// libFuzzer target: any body posted to the ranking form, and any value read
// from it taken as a player name. A form that reads is within its limits and
// reads back the same after encoding; a name that passes is clean, short and
// passes again unchanged.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "server/form_fields.h"
#include "server/player_name.h"

namespace {

void checkName(const std::string& raw)
{
    const std::optional<std::string> name = ranking::checkedPlayerName(raw);
    if (!name) return;
    if (name->empty() || name->size() > size_t(ranking::kMaxNameChars) * 4) std::abort();
    for (char c : *name)
        if (uint8_t(c) < 0x20 || c == 0x7F) std::abort();
    if (ranking::checkedPlayerName(*name) != name) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const std::optional<ranking::FormFields> fields = ranking::parseForm(body);
    checkName(std::string(body));
    if (!fields) return 0;
    if (fields->size() > ranking::kMaxFormFields) std::abort();
    std::set<std::string> names;
    for (const auto& [name, value] : *fields) {
        if (name.empty() || name.size() > ranking::kMaxFieldName || !names.insert(name).second)
            std::abort();
        checkName(value);
    }
    if (ranking::parseForm(ranking::encodeForm(*fields)) != fields) std::abort();
    return 0;
}
