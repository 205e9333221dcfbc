/*
 * Parses the server's command line into ServerOptions. Flags without a value are handled inline,
 * and every option with a value goes through a table of reader functions that check and store it.
 * The database falls back to a path under the user's data directory. The first unknown option,
 * missing value or rejected value ends parsing with a message and no options.
 */
#include "server/server_options.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>
#include <string_view>

namespace ranking {

const char* const kServerUsage =
    "usage: porotta-ranking [--listen HOST:PORT] [--db URL] [--public-url URL]\n"
    "                       [--max-registrations-per-minute N] [--workers N] [--queue N]\n"
    "                       [--db-connections N] [--forwarded-for]\n"
    "  --listen HOST:PORT   address to serve (default 127.0.0.1:8080)\n"
    "  --db URL             sqlite:PATH (default sqlite:$XDG_DATA_HOME/porotta-ranking/"
    "ranking.sqlite)\n"
    "                       or postgresql://USER@HOST/DB, shared by several servers\n"
    "  --public-url URL     the address browsers use to reach this server, for redirects\n"
    "  --max-registrations-per-minute N   per client address (default 10; 0: no limit)\n"
    "  --workers N          threads serving connections (default 64)\n"
    "  --queue N            connections waiting for a thread before 503 (default 256)\n"
    "  --db-connections N   database connections of this process (default 8)\n"
    "  --forwarded-for      behind a load balancer: the client is the last address of\n"
    "                       X-Forwarded-For\n";

namespace {

// Accepts only a whole decimal integer inside [low, high]. "80x" fails on its trailing text, "-1"
// fails on the range, and an overflowing value fails on from_chars' error.
std::optional<int> number(std::string_view text, int low, int high)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

bool readListen(std::string_view text, ServerOptions& o)
{
    // Splitting at the last colon keeps IPv6 hosts whole: "[::1]:8080" gives host "[::1]" and port
    // 8080. A leading colon, as in ":8080", leaves no host and is refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string_view host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);  // [::1]:8080
    const std::optional<int> port = number(text.substr(colon + 1), 0, 65535);
    if (!port) return false;
    o.host = std::string(host);
    o.port = *port;
    return true;
}

bool readNumber(std::string_view text, int& out, int low, int high)
{
    const std::optional<int> value = number(text, low, high);
    if (value) out = *value;
    return value.has_value();
}

using Reader = std::function<bool(std::string_view, ServerOptions&)>;

const std::map<std::string_view, Reader>& valueOptions()
{
    static const std::map<std::string_view, Reader> readers = {
        {"--listen", readListen},
        {"--db", [](std::string_view v, ServerOptions& o) { return !(o.database = v).empty(); }},
        {"--public-url",
         [](std::string_view v, ServerOptions& o) {
             o.publicUrl = v;
             while (!o.publicUrl.empty() && o.publicUrl.back() == '/') o.publicUrl.pop_back();
             return v.starts_with("http://") || v.starts_with("https://");
         }},
        {"--max-registrations-per-minute",
         [](std::string_view v, ServerOptions& o) {
             return readNumber(v, o.registrationsPerMinute, 0, 1000000);
         }},
        {"--workers",
         [](std::string_view v, ServerOptions& o) { return readNumber(v, o.workers, 1, 1024); }},
        {"--queue",
         [](std::string_view v, ServerOptions& o) { return readNumber(v, o.queue, 0, 65536); }},
        {"--db-connections",
         [](std::string_view v, ServerOptions& o) {
             return readNumber(v, o.dbConnections, 1, 256);
         }},
    };
    return readers;
}

}  // namespace

std::string defaultDatabase()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    // Only an absolute XDG_DATA_HOME counts. A relative or empty one falls back to HOME, which
    // must be absolute as well.
    if (data != nullptr && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') return "";
        base = std::string(home) + "/.local/share";
    }
    return "sqlite:" + base + "/porotta-ranking/ranking.sqlite";
}

OptionsParse parseServerOptions(const std::vector<std::string>& args)
{
    ServerOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--forwarded-for") {
            o.forwardedFor = true;
            continue;
        }
        const auto reader = valueOptions().find(arg);
        if (reader == valueOptions().end()) return {std::nullopt, "unknown option " + arg};
        // An option that needs a value but comes last is refused rather than read past the end.
        // The ++i below consumes the value, so it is never taken for an option.
        if (i + 1 == args.size()) return {std::nullopt, arg + " needs a value"};
        if (!reader->second(args[++i], o)) return {std::nullopt, "bad value for " + arg};
    }
    if (o.database.empty()) o.database = defaultDatabase();
    // With --help, an empty database is let through and the parse succeeds, so the usage can still
    // be shown.
    if (o.database.empty() && !o.help)
        return {std::nullopt, "no --db given and neither XDG_DATA_HOME nor HOME is set"};
    return {o, ""};
}

}  // namespace ranking
