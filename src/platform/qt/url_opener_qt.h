// The desktop's opener: the session's preferred handler for the address.
#pragma once
#include <QUrl>

#include "platform/url_opener.h"

namespace pq {

class QtUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& address) override;

    // The address as the desktop is given it: read strictly, so an address
    // with a blank or another character that must be percent-encoded is
    // refused (invalid) rather than guessed at. Relative addresses are refused
    // too.
    static QUrl urlFor(const std::string& address);
};

}  // namespace pq
