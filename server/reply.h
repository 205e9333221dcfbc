// What a route answers, before the HTTP library writes it.
#pragma once
#include <string>

namespace ranking {

struct Reply {
    Reply(int status, std::string contentType, std::string body)
        : status(status), contentType(std::move(contentType)), body(std::move(body))
    {}

    int status = 200;
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
    std::string location;    // for 303
    bool cacheable = false;  // static files; pages are never stored by browsers
};

}  // namespace ranking
