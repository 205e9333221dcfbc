// The command line of porotta-ranking. Every limit the server keeps is here,
// with its default, so none is left to a library's own choice.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ranking {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string database;             // "sqlite:PATH" or "postgresql://..."; see defaultDatabase()
    std::string publicUrl;            // where browsers reach the server; "" for relative links
    int registrationsPerMinute = 10;  // per client address; 0 switches the limit off
    int workers = 64;                 // threads serving connections
    int queue = 256;                  // accepted connections waiting for a worker; more get 503
    int dbConnections = 8;            // per process
    bool forwardedFor = false;        // the client is the last address of X-Forwarded-For
    bool help = false;
};

struct OptionsParse {
    std::optional<ServerOptions> options;
    std::string error;  // why the command line was refused
};

// Reads argv (without the program name). The database defaults to
// defaultDatabase().
OptionsParse parseServerOptions(const std::vector<std::string>& args);

// sqlite:$XDG_DATA_HOME/porotta-ranking/ranking.sqlite, with
// ~/.local/share for an unset or relative XDG_DATA_HOME; "" when neither is
// known.
std::string defaultDatabase();

extern const char* const kServerUsage;

}  // namespace ranking
