/*
 * Appends each address as one line to the file at path_, reporting whether it was written.
 */
#include "app/url_log_opener.h"

#include <fstream>

bool UrlLogOpener::open(const std::string& address)
{
    std::ofstream log(path_, std::ios::app);
    log << address << '\n';
    // The stream opens in append mode on every call, so earlier lines stay; the result is false
    // when opening, writing or flushing failed.
    return static_cast<bool>(log.flush());
}
