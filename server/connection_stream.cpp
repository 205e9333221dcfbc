/*
 * Puts the library's stream on top of a raw socket. Each read and write first waits with poll in
 * slices of at most 100 ms, so the stopping callback is checked often. Reads are bounded by the
 * request deadline and writes by now plus the write timeout. readHead gathers 4 KiB chunks into
 * held_ until a blank line ends the head, and read serves those held bytes first. That lets the
 * library parse the same head again, along with any body or next request already received.
 */
#include "server/connection_stream.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace ranking {

namespace {

void addressOf(const sockaddr_storage& address, std::string& ip, int& port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
        port = ntohs(a.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& a = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
        port = ntohs(a.sin6_port);
    }
    ip = text;
}

// Where the head ends: just past its first empty line (CRLF or bare LF).
size_t headEnd(std::string_view bytes)
{
    // Checks each newline for a following LF or CRLF; for "A\r\n\r\n" the newline at 2 is followed
    // by CR LF, so 5 is returned, the whole head.
    for (size_t at = bytes.find('\n'); at != std::string_view::npos;
         at = bytes.find('\n', at + 1)) {
        if (at + 1 < bytes.size() && bytes[at + 1] == '\n') return at + 2;
        if (at + 2 < bytes.size() && bytes[at + 1] == '\r' && bytes[at + 2] == '\n') return at + 3;
    }
    return std::string_view::npos;
}

}  // namespace

ConnectionStream::ConnectionStream(int fd, std::chrono::milliseconds writeTimeout,
                                   std::function<bool()> stopping)
    : fd_(fd), writeTimeout_(writeTimeout), stopping_(std::move(stopping)), deadline_(Clock::now())
{}

bool ConnectionStream::waitForRequest(Clock::time_point until) const
{
    return !held_.empty() || waitFor(POLLIN, until);
}

bool ConnectionStream::waitFor(short events, Clock::time_point until) const
{
    // Returns false only once `until` has passed (poll may wake early) or
    // the server stops; waits in slices so that a stop is seen soon.
    constexpr int64_t kSliceMs = 100;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        // Polls for the time left, clamped to 0..100 ms: 350 ms left polls 100, 100, 100, 50; once
        // the deadline has passed it polls once without waiting.
        const int ms = int(std::clamp<int64_t>(left.count(), 0, kSliceMs));
        pollfd p{fd_, events, 0};
        const int ready = ::poll(&p, 1, ms);
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
        if (ready == 0 && (left.count() <= 0 || stopping_())) return false;
    }
}

bool ConnectionStream::is_readable() const { return !held_.empty() || waitFor(POLLIN, deadline_); }

bool ConnectionStream::is_writable() const
{
    // Each call opens a fresh window, so write allows writeTimeout per stalled send, not for the
    // whole answer.
    return waitFor(POLLOUT, Clock::now() + writeTimeout_);
}

ssize_t ConnectionStream::receive(char* ptr, size_t size)
{
    if (!waitFor(POLLIN, deadline_)) return -1;
    for (;;) {
        const ssize_t got = ::recv(fd_, ptr, size, 0);
        if (got >= 0 || errno != EINTR) return got;
    }
}

ssize_t ConnectionStream::read(char* ptr, size_t size)
{
    // Held bytes go out before any new recv, in order; headLength_ shrinks with them, so head()
    // never covers bytes already handed out.
    if (held_.empty()) return receive(ptr, size);
    const size_t n = std::min(size, held_.size());
    std::memcpy(ptr, held_.data(), n);
    held_.erase(0, n);
    headLength_ = headLength_ > n ? headLength_ - n : 0;
    return ssize_t(n);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size)
{
    size_t sent = 0;
    while (sent < size) {
        if (!is_writable()) return -1;
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; a short send loops for the rest.
        const ssize_t n = ::send(fd_, ptr + sent, size - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        sent += size_t(n);
    }
    return ssize_t(size);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        addressOf(address, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        addressOf(address, ip, port);
}

ConnectionStream::Head ConnectionStream::readHead(size_t maxBytes)
{
    char chunk[4096];
    size_t searched = 0;
    for (;;) {
        // Rescans from two bytes before the old end, so a terminator split across chunks (LF CR,
        // then LF) is still found; that offset is added back below.
        const size_t end = headEnd(std::string_view(held_).substr(searched > 2 ? searched - 2 : 0));
        if (end != std::string_view::npos) {
            headLength_ = (searched > 2 ? searched - 2 : 0) + end;
            return headLength_ <= maxBytes ? Head::kComplete : Head::kTooLarge;
        }
        if (held_.size() > maxBytes) return Head::kTooLarge;
        searched = held_.size();
        const ssize_t got = receive(chunk, sizeof chunk);
        if (got == 0) return Head::kClosed;
        // A failed receive counts as a timeout only after the deadline; a stop or socket error
        // reads as kClosed, so no 408 follows.
        if (got < 0) return Clock::now() >= deadline_ ? Head::kTimedOut : Head::kClosed;
        held_.append(chunk, size_t(got));
    }
}

std::string_view ConnectionStream::head() const
{
    return std::string_view(held_).substr(0, headLength_);
}

}  // namespace ranking
