/*
 * Wires the HTTP routes to RankingService. Each handler reduces the request to plain arguments
 * (raw query, body, client address), calls one service method and writes its Reply through send.
 * Requests the front refuses go to rawRefusal, bodiless error statuses go to the error handler and
 * thrown exceptions go to the exception handler, and all three answer with refusal bodies.
 * service_ is declared before front_, so it is built before the routes that reference it and
 * destroyed after them.
 */
#include "server/ranking_server.h"

#include <chrono>

#include "server/bounded_task_queue.h"
#include "server/log_line.h"

namespace ranking {

namespace {

constexpr const char* kRankingPath = "/cgi-bin/ranking/rdiv.cgi";
constexpr const char* kReplayPath = "/ranking/replay";

// No script at all: the pages are plain HTML and CSS.
constexpr const char* kSecurityPolicy =
    "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; "
    "frame-ancestors 'none'; base-uri 'none'";

int64_t unixMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Returns the raw, undecoded query after the first '?', or an empty view when there is none. The
// view points into the request.
std::string_view queryOf(const httplib::Request& request)
{
    const std::string_view target = request.target;
    const size_t mark = target.find('?');
    return mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
}

bool isApi(const httplib::Request& request) { return request.path.starts_with("/api/"); }

void send(httplib::Response& response, const Reply& reply)
{
    response.status = reply.status;
    if (!reply.location.empty()) response.set_header("Location", reply.location);
    // Only replies marked cacheable may be kept for a day; everything else is no-store.
    response.set_header("Cache-Control", reply.cacheable ? "public, max-age=86400" : "no-store");
    response.set_content(reply.body, reply.contentType.c_str());
}

const char* reasonPhrase(int status)
{
    switch (status) {
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    // Any status without its own phrase, 400 included, is sent as Bad Request.
    default: return "Bad Request";
    }
}

// The whole answer to a request the front refuses before the library sees it.
std::string rawRefusal(int status, bool api)
{
    // The library's default headers are not added to this text, so the security headers are
    // written out by hand, and the connection is closed after the answer.
    const Reply reply = RankingService::refusal(refusalForStatus(status), api);
    return "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) +
           "\r\nContent-Type: " + reply.contentType +
           "\r\nContent-Length: " + std::to_string(reply.body.size()) +
           "\r\nContent-Security-Policy: " + kSecurityPolicy +
           "\r\nX-Content-Type-Options: nosniff\r\nCache-Control: no-store"
           "\r\nConnection: close\r\n\r\n" +
           reply.body;
}

FrontLimits withUploadPath(FrontLimits limits)
{
    // The limits get the replay route's path from the constant in this file.
    limits.uploadPath = kReplayPath;
    return limits;
}

}  // namespace

RankingServer::RankingServer(const ServerOptions& options, RankingStore& store,
                             const FrontLimits& limits, ReplayJudge* replays)
    : options_(options),
      maxFormBody_(limits.maxBody),
      service_(store, options.registrationsPerMinute, options.publicUrl, unixMs, replays),
      front_(withUploadPath(limits), rawRefusal)
{
    const int workers = options.workers, queue = options.queue;
    // The library builds its task queue through this factory, here a BoundedTaskQueue from the
    // options' worker and queue counts.
    front_.new_task_queue = [workers, queue] { return new BoundedTaskQueue(workers, queue); };
    front_.set_default_headers({{"Content-Security-Policy", kSecurityPolicy},
                                {"X-Content-Type-Options", "nosniff"},
                                {"X-Frame-Options", "DENY"},
                                {"Referrer-Policy", "no-referrer"}});
    addRoutes();
}

std::string RankingServer::clientOf(const httplib::Request& request) const
{
    if (!options_.forwardedFor || !request.has_header("X-Forwarded-For"))
        return request.remote_addr;
    // The balancer appends the address it saw; earlier ones are the client's word.
    std::string_view hops = request.get_header_value("X-Forwarded-For");
    const size_t comma = hops.rfind(',');
    if (comma != std::string_view::npos) hops.remove_prefix(comma + 1);
    while (!hops.empty() && hops.front() == ' ') hops.remove_prefix(1);
    while (!hops.empty() && hops.back() == ' ') hops.remove_suffix(1);
    // An empty last hop falls back to the socket address, and a longer one is cut to 64 bytes
    // before it reaches the limiter and the log.
    return hops.empty() ? request.remote_addr : std::string(hops.substr(0, 64));
}

void RankingServer::addRoutes()
{
    using httplib::Request;
    using httplib::Response;
    RankingService& s = service_;
    front_.Get(kRankingPath,
               [&s](const Request& q, Response& r) { send(r, s.submitPage(queryOf(q))); });
    front_.Post(kRankingPath, [this, &s](const Request& q, Response& r) {
        // Only a body without a declared length gets this far when too large.
        if (q.body.size() > maxFormBody_) return send(r, s.refusal(Refusal::kTooLarge, false));
        const Reply reply = s.registerForm(q.get_header_value("Content-Type"), q.body, clientOf(q));
        // Only a 303, the redirect after a stored registration, is logged here.
        if (reply.status == 303) logLine("registered from " + cleanForLog(clientOf(q)));
        send(r, reply);
    });
    front_.Get("/ranking",
               [&s](const Request& q, Response& r) { send(r, s.rankingPage(queryOf(q))); });
    front_.Post(kReplayPath, [this, &s](const Request& q, Response& r) {
        std::optional<std::string_view> file;
        // The file is a view into the request's parsed multipart data and stays valid while the
        // handler runs. A request without a replay field passes nullopt.
        if (q.is_multipart_form_data() && q.has_file("replay"))
            file = q.files.find("replay")->second.content;
        const Reply reply = s.uploadReplay(queryOf(q), file, clientOf(q));
        if (reply.status == 303) logLine("replay verified from " + cleanForLog(clientOf(q)));
        send(r, reply);
    });
    front_.Get("/api/ranking",
               [&s](const Request& q, Response& r) { send(r, s.apiRanking(queryOf(q))); });
    front_.Get("/healthz", [&s](const Request&, Response& r) { send(r, s.health()); });
    front_.Get("/favicon.ico",
               [&s](const Request&, Response& r) { send(r, s.staticFile("icon.png")); });
    // The pattern admits only lowercase letters, digits, dots and hyphens, so no slash reaches
    // staticFile.
    front_.Get(R"(/static/([a-z0-9.\-]+))",
               [&s](const Request& q, Response& r) { send(r, s.staticFile(q.matches[1].str())); });

    front_.set_error_handler(
        httplib::Server::HandlerWithResponse([](const Request& q, Response& r) {
            // A non-empty body was written by a route, for instance a refusal page, so it is left
            // as it is.
            if (!r.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;  // a page of ours
            logLine(std::to_string(r.status) + " " + q.method + " " + cleanForLog(q.path));
            // A status with no body, such as 404 for an unknown path, gets the refusal for that
            // status, as JSON under /api/.
            send(r, RankingService::refusal(refusalForStatus(r.status), isApi(q)));
            return httplib::Server::HandlerResponse::Handled;
        }));
    front_.set_exception_handler([](const Request& q, Response& r, std::exception_ptr error) {
        Refusal refusal = Refusal::kInternal;
        std::string what = "unknown failure";
        try {
            // Store failures answer as unavailable. Anything else, non-standard exceptions
            // included, answers as an internal failure.
            std::rethrow_exception(error);
        } catch (const StoreError& e) {
            refusal = Refusal::kUnavailable;
            what = e.what();
        } catch (const std::exception& e) {
            what = e.what();
        }
        logLine(q.method + " " + cleanForLog(q.path) + ": " + cleanForLog(what));
        send(r, RankingService::refusal(refusal, isApi(q)));
    });
}

bool RankingServer::bind()
{
    port_ = front_.bindTo(options_.host, options_.port);
    // bindTo returns the bound port, which is the chosen free one when port 0 was asked for, or a
    // non-positive value on failure.
    return port_ > 0;
}

bool RankingServer::run() { return front_.listen_after_bind(); }

void RankingServer::stop() { front_.stop(); }

}  // namespace ranking
