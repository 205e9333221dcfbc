// porotta-ranking's HTTP side: the routes over RankingService, on the
// limited front (http_front.h) with a bounded pool of workers, the same
// security headers on every answer, and refusals from refusals.h only.
#pragma once
#include <memory>
#include <string>

#include "server/http_front.h"
#include "server/ranking_service.h"
#include "server/server_options.h"

namespace ranking {

class RankingServer {
public:
    // replays: the opened judge of uploaded replays, or null to take none.
    RankingServer(const ServerOptions& options, RankingStore& store,
                  const FrontLimits& limits = FrontLimits{}, ReplayJudge* replays = nullptr);

    // Binds the listening socket (port 0: any free one). False on failure.
    bool bind();
    int port() const { return port_; }
    // Serves until stop(); false when serving failed.
    bool run();
    // From any thread (the signal thread): stops accepting, lets the
    // requests in progress finish, and makes run() return.
    void stop();

private:
    void addRoutes();
    std::string clientOf(const httplib::Request& request) const;

    ServerOptions options_;
    const size_t maxFormBody_;
    RankingService service_;
    HttpFront front_;
    int port_ = 0;
};

}  // namespace ranking
