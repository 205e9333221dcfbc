// The default URL opener: keeps every address it is given and opens none, so
// headless runs and tests never start a browser and can read what was asked.
#pragma once
#include <string>
#include <vector>

#include "platform/url_opener.h"

namespace pq {

// Answers `accept` for every address.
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
