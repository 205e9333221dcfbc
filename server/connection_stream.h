// One client connection as the HTTP library reads and writes it, with the
// server's own limits underneath: every read waits at most until the
// current request's deadline, every write at most the write timeout, and no
// wait outlasts the server's stop by more than a tenth of a second. Bytes
// read ahead (the rest of a head, a body, a next request) are served first.
#pragma once
#include <httplib.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <string>

namespace ranking {

class ConnectionStream : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    // stopping() is asked while waiting; true ends every wait at once.
    ConnectionStream(int fd, std::chrono::milliseconds writeTimeout,
                     std::function<bool()> stopping);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    int socket() const override { return fd_; }

    enum class Head { kComplete, kTooLarge, kTimedOut, kClosed };
    // Reads until the bytes held hold a whole request head (up to its empty
    // line), at most maxBytes of it, before the deadline.
    Head readHead(size_t maxBytes);
    // The head readHead found: the bytes held up to its empty line.
    std::string_view head() const;

    void setDeadline(Clock::time_point deadline) { deadline_ = deadline; }
    // Waits for the next request to begin: false when none comes before
    // `until` or the server stops.
    bool waitForRequest(Clock::time_point until) const;
    bool holdsBytes() const { return !held_.empty(); }

private:
    bool waitFor(short events, Clock::time_point until) const;
    ssize_t receive(char* ptr, size_t size);

    int fd_;
    std::chrono::milliseconds writeTimeout_;
    std::function<bool()> stopping_;
    Clock::time_point deadline_;
    std::string held_;  // read from the socket, not yet handed out
    size_t headLength_ = 0;
};

}  // namespace ranking
