// Hands a web address or a local file to the desktop, which shows it in the
// user's browser. The program never reads those pages itself. Until the
// desktop installs its opener, a RecordingUrlOpener keeps what was asked so
// headless runs and tests open nothing.
#pragma once
#include <string>
#include <vector>

#include "platform/services.h"

namespace pq {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // An absolute address ("https://...", "file:///..."); true when the
    // desktop accepted it. Callers decide which schemes they may hand on.
    virtual bool open(const std::string& address) = 0;
};

// Keeps every address it is given; answers `accept`.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& address) override
    {
        opened.push_back(address);
        return accept;
    }

    std::vector<std::string> opened;
    bool accept = true;
};

}  // namespace pq
