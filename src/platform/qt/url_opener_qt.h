// The desktop's opener: the session's preferred handler for the address.
#pragma once
#include "platform/url_opener.h"

namespace pq {

class QtUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& address) override;
};

}  // namespace pq
