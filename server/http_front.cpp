/*
 * Runs each connection here instead of in the library. While the worker queue is shedding, a
 * connection just gets 503. Otherwise it loops over up to maxRequests requests: wait for one to
 * begin, then read its head under the head deadline. Size or time limits can refuse the request
 * there; if not, process_request parses and answers it from the held bytes under the request
 * deadline. Refusals are the Refusal callback's text, followed by a write shutdown.
 */
#include "server/http_front.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <string_view>

#include "server/bounded_task_queue.h"
#include "server/connection_stream.h"

namespace ranking {

namespace {

constexpr std::chrono::milliseconds kSheddingWrite{200};
constexpr int kListenBacklog = 1024;

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(uint8_t(text[i])) != std::tolower(uint8_t(prefix[i]))) return false;
    return true;
}

// The declared body length: -1 without a Content-Length, -2 for one that is
// not a plain number (the library refuses it then).
int64_t declaredLength(std::string_view head)
{
    // Only lines after the first newline are searched, so the request line never counts as a
    // header; the first Content-Length line decides.
    for (size_t at = head.find('\n'); at != std::string_view::npos; at = head.find('\n', at + 1)) {
        std::string_view line = head.substr(at + 1);
        line = line.substr(0, line.find('\n'));
        if (!startsWithNoCase(line, "content-length:")) continue;
        // 15 is the length of "content-length:"; "Content-Length: 42\r" trims to "42" and gives
        // 42, while "4 2" or "+42" give -2.
        std::string_view value = line.substr(15);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.remove_suffix(1);
        int64_t length = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
        return ec == std::errc() && end == value.data() + value.size() ? length : -2;
    }
    return -1;
}

// The path of the request line's target, without its query.
std::string_view targetPath(std::string_view head)
{
    const size_t space = head.find(' ');
    if (space == std::string_view::npos) return {};
    std::string_view target = head.substr(space + 1);
    return target.substr(0, target.find_first_of(" ?\r\n"));
}

bool targetsApi(std::string_view head) { return targetPath(head).starts_with("/api/"); }

void closeSocket(int sock)
{
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

}  // namespace

HttpFront::HttpFront(const FrontLimits& limits, Refusal refusal)
    : limits_(limits), refusal_(std::move(refusal))
{
    set_payload_max_length(std::max(limits.maxBody, limits.maxUploadBody));
    // The library writes the head and the body of an answer separately: with
    // Nagle's rule the body would wait for the client's delayed ACK.
    set_tcp_nodelay(true);
    // Only what the Keep-Alive header tells clients: the front keeps the limits.
    set_keep_alive_max_count(size_t(limits.maxRequests));
    // The header carries whole seconds: 5000 ms gives 5, and anything under 1000 ms becomes 1
    // rather than 0.
    set_keep_alive_timeout(std::max<time_t>(1, limits.idleTimeout.count() / 1000));
}

int HttpFront::bindTo(const std::string& host, int port)
{
    if (port == 0) {
        port = bind_to_any_port(host);
        if (port <= 0) return -1;
    } else if (!bind_to_port(host, port)) {
        return -1;
    }
    return ::listen(svr_sock_, kListenBacklog) == 0 ? port : -1;
}

void HttpFront::refuse(ConnectionStream& stream, int status)
{
    const std::string response = refusal_(status, targetsApi(stream.head()));
    stream.write(response.data(), response.size());
    ::shutdown(stream.socket(), SHUT_WR);
}

bool HttpFront::admitHead(ConnectionStream& stream)
{
    switch (stream.readHead(limits_.maxHead)) {
    case ConnectionStream::Head::kComplete: break;
    case ConnectionStream::Head::kTooLarge: refuse(stream, 431); return false;
    case ConnectionStream::Head::kTimedOut: refuse(stream, 408); return false;
    case ConnectionStream::Head::kClosed: return false;
    }
    const size_t maxBody =
        targetPath(stream.head()) == limits_.uploadPath ? limits_.maxUploadBody : limits_.maxBody;
    // A missing (-1) or unparsable (-2) length passes here and is left to the library and its
    // payload limit.
    if (declaredLength(stream.head()) > int64_t(maxBody)) {
        refuse(stream, 413);
        return false;
    }
    return true;
}

bool HttpFront::process_and_close_socket(int sock)
{
    // Runs on the accepting thread when the queue is full; no head has been read, so the refusal
    // is the non-API form, bounded by a 200 ms write window.
    if (BoundedTaskQueue::shedding()) {
        ConnectionStream stream(sock, kSheddingWrite, [] { return false; });
        refuse(stream, 503);
        closeSocket(sock);
        return true;
    }
    ConnectionStream stream(sock, limits_.writeTimeout, [this] { return stopping(); });
    bool ok = true;
    for (int served = 0; served < limits_.maxRequests; ++served) {
        const auto start = ConnectionStream::Clock::now();
        const auto waitUntil =
            served == 0 ? start + limits_.headTimeout : start + limits_.idleTimeout;
        if (!stream.waitForRequest(waitUntil)) break;
        const auto begun = ConnectionStream::Clock::now();
        // Both deadlines count from when the request began, so with 10 s and 20 s the rest of the
        // request gets whatever the head left of 20 s.
        stream.setDeadline(begun + limits_.headTimeout);
        if (!admitHead(stream)) break;
        stream.setDeadline(begun + limits_.requestTimeout);
        // A stop seen here makes this the last answer, and the loop ends after it.
        const bool last = served + 1 == limits_.maxRequests || stopping();
        bool closed = false;
        ok = process_request(stream, last, closed, nullptr);
        if (!ok || closed) break;
    }
    closeSocket(sock);
    return ok;
}

}  // namespace ranking
