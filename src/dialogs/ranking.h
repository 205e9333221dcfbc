// Sending the best result to the internet ranking: the program builds one
// address and asks the desktop to open it in the browser; it never talks to
// the network itself.
#pragma once
#include <string>
#include <string_view>

#include "records/mg_info.h"

// The ranking CGI address, "?Y" and the ranking text of row 0 (its score
// text and value with the product code and the record's identity stamp),
// appended as they are: no key, no further escaping, also after a query the
// address already holds.
std::string mgRankingAddress(std::string_view cgiAddress, std::string_view productCode,
                             const MgInfo& record);

// True for an http or https address (scheme in any case). Only those are
// handed to the desktop: for any other scheme it would open local files or
// start other programs.
bool mgIsWebAddress(std::string_view address);

enum class MgSendOutcome {
    kOpened,     // the desktop took the address
    kNotOpened,  // the desktop could not open it (no browser): nothing is shown
    kRefused,    // not an http or https address: nothing was handed on
};

// Opens the ranking address for row 0 through the process's URL opener.
MgSendOutcome mgSendToRanking(std::string_view cgiAddress, std::string_view productCode,
                              const MgInfo& record);
