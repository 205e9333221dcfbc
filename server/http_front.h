// The HTTP server with the limits kept before the library parses anything:
// a request head (request line and headers) of at most maxHead bytes gets
// 431 beyond that; a declared body over maxBody (maxUploadBody for a target
// on uploadPath) gets 413 without being read; a body without a declared
// length is cut at the larger of the two, so routes other than the upload
// check their body's size themselves;
// the head must arrive within headTimeout and the whole request within
// requestTimeout; an idle connection closes after idleTimeout; a connection
// serves at most maxRequests requests. Connections the worker queue cannot
// take get 503 at once. These refusals are written here, from `refusal`.
#pragma once
#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>

namespace ranking {

struct FrontLimits {
    size_t maxHead = 8192;
    size_t maxBody = 8192;
    std::string uploadPath;                   // "" for none
    size_t maxUploadBody = 16 * 1024 + 2048;  // a 16 KiB file and its form's envelope
    std::chrono::milliseconds headTimeout{10000};
    std::chrono::milliseconds requestTimeout{20000};
    std::chrono::milliseconds idleTimeout{5000};
    std::chrono::milliseconds writeTimeout{5000};
    int maxRequests = 100;
};

class HttpFront : public httplib::Server {
public:
    // refusal(status, api) is the whole response (status line to body) for a
    // request refused before parsing; api when its target begins "/api/".
    using Refusal = std::function<std::string(int status, bool api)>;

    HttpFront(const FrontLimits& limits, Refusal refusal);

    // Binds and listens with a backlog fit for bursts of connections (the
    // library's own is 5: the sixth client at once waits a second for its
    // SYN to be sent again). Port 0 takes a free one. The port, or -1.
    int bindTo(const std::string& host, int port);
    int listeningSocket() const { return svr_sock_; }
    // stop() closes the listening socket first (is_running() stays true
    // until every connection is done): connections then end their waits.
    bool stopping() const { return svr_sock_ == INVALID_SOCKET; }

private:
    bool process_and_close_socket(int sock) override;
    // false when the head was refused (the refusal is sent) or never came.
    bool admitHead(class ConnectionStream& stream);
    void refuse(ConnectionStream& stream, int status);

    FrontLimits limits_;
    Refusal refusal_;
};

}  // namespace ranking
