// PQ_URL_LOG=file: every address the program would show in the browser is
// appended to the file instead (end-to-end tests watch it).
#pragma once
#include <string>
#include <utility>

#include "platform/url_opener.h"

class UrlLogOpener final : public pq::UrlOpener {
public:
    explicit UrlLogOpener(std::string path) : path_(std::move(path)) {}
    // Appends the address and a newline; false when the line could not be written.
    bool open(const std::string& address) override;

private:
    std::string path_;
};
