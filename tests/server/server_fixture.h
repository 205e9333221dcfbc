// A ranking server in the test's own process, on a free loopback port, over
// a store the test can also reach directly; and a raw socket for requests
// no well-behaved client would send.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "server/ranking_server.h"
#include "server/store_factory.h"

namespace ranking::fixture {

class RunningServer {
public:
    RunningServer(RankingStore& store, ServerOptions options, FrontLimits limits = FrontLimits{},
                  ReplayJudge* replays = nullptr)
    {
        options.host = "127.0.0.1";
        options.port = 0;
        server_ = std::make_unique<RankingServer>(options, store, limits, replays);
        if (!server_->bind()) throw std::runtime_error("cannot bind");
        thread_ = std::thread([this] { server_->run(); });
        httplib::Client probe("127.0.0.1", port());
        for (int i = 0; i < 200 && !probe.Get("/healthz"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~RunningServer()
    {
        server_->stop();
        thread_.join();
    }
    int port() const { return server_->port(); }
    httplib::Client client() const { return httplib::Client("127.0.0.1", port()); }

private:
    std::unique_ptr<RankingServer> server_;
    std::thread thread_;
};

// Sends `bytes` (when not empty) and reads until the server closes or
// `wait` passes without data; returns what came back.
inline std::string rawExchange(int port, const std::string& bytes,
                               std::chrono::milliseconds wait = std::chrono::milliseconds(3000))
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return "";
    }
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
    }
    std::string reply;
    char buffer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(wait.count())) <= 0) break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        reply.append(buffer, size_t(n));
    }
    ::close(fd);
    return reply;
}

inline int statusOf(const std::string& rawReply)
{
    return rawReply.size() >= 12 ? std::atoi(rawReply.substr(9, 3).c_str()) : 0;
}

}  // namespace ranking::fixture
