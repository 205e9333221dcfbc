// libFuzzer target: any line on the running copy's socket. It is either no
// request, or one whose token is empty or a single printable word that the
// sender's own line for it reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/activate_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> token = mgParseActivateRequest(line);
    if (!token) return 0;
    for (char c : *token)
        if (c <= ' ' || c > '~') std::abort();
    if (mgParseActivateRequest(mgActivateRequest(*token)) != token) std::abort();
    return 0;
}
