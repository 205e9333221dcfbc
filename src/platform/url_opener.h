// Hands a web address or a local file to the desktop, which shows it in the
// user's browser. The program never reads those pages itself. Until the
// desktop installs its opener, a RecordingUrlOpener
// (platform/headless/recording_url_opener.h) keeps what was asked so headless
// runs and tests open nothing.
#pragma once
#include <string>

namespace pq {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // An absolute address ("https://...", "file:///..."); true when the
    // desktop accepted it. Callers decide which schemes they may hand on.
    virtual bool open(const std::string& address) = 0;
};

// The process-wide opener, a platform service (services.h).
UrlOpener& urlOpener();
void setUrlOpener(UrlOpener* backEnd);

}  // namespace pq
