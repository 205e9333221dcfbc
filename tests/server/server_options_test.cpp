// The server's command line and where its data goes by default.
#include <gtest/gtest.h>

#include <cstdlib>

#include "server/server_options.h"

namespace ranking {
namespace {

// Parses one command line that carries every option, then a list of command lines that each carry
// one bad option; each refused line must leave the options empty and give a non-empty error.
TEST(ServerOptions, ReadsEveryOptionAndRefusesTheRest)
{
    // Zero is accepted for the registration limit and the queue, while zero workers is refused
    // below.
    const OptionsParse all = parseServerOptions(
        {"--listen", "[::1]:9090", "--db", "postgresql://u@h/d", "--public-url",
         "https://rank.example/", "--max-registrations-per-minute", "0", "--workers", "3",
         "--queue", "0", "--db-connections", "2", "--forwarded-for"});
    ASSERT_TRUE(all.options) << all.error;
    const ServerOptions& o = *all.options;
    EXPECT_EQ("::1", o.host);
    EXPECT_EQ(9090, o.port);
    EXPECT_EQ("postgresql://u@h/d", o.database);
    // The public URL's trailing slash is dropped.
    EXPECT_EQ("https://rank.example", o.publicUrl);
    EXPECT_EQ(0, o.registrationsPerMinute);
    EXPECT_EQ(3, o.workers);
    EXPECT_EQ(0, o.queue);
    EXPECT_EQ(2, o.dbConnections);
    EXPECT_TRUE(o.forwardedFor);

    // The refused cases are a bare port with no host, a port above 65535, a port with trailing
    // text, a flag with no value, an empty database address, a URL with a non-web scheme, a
    // negative limit and an unknown flag.
    const std::vector<std::vector<std::string>> refused = {
        {"--listen", "8080"},
        {"--listen", "host:99999"},
        {"--listen", "host:80x"},
        {"--workers", "0"},
        {"--workers"},
        {"--db", ""},
        {"--public-url", "ftp://x"},
        {"--max-registrations-per-minute", "-1"},
        {"--bogus"},
    };
    for (const auto& args : refused) {
        const OptionsParse p = parseServerOptions(args);
        EXPECT_FALSE(p.options) << args[0];
        EXPECT_FALSE(p.error.empty());
    }
}

// Sets HOME and XDG_DATA_HOME in the process environment, and HOME stays changed after the test.
TEST(ServerOptions, DefaultDatabaseFollowsXdgDataHome)
{
    setenv("HOME", "/home/pq", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    const OptionsParse p = parseServerOptions({});
    ASSERT_TRUE(p.options);
    EXPECT_EQ("127.0.0.1", p.options->host);
    EXPECT_EQ(8080, p.options->port);
    EXPECT_EQ(10, p.options->registrationsPerMinute);
    EXPECT_EQ("sqlite:/data/porotta-ranking/ranking.sqlite", p.options->database);
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    EXPECT_EQ("sqlite:/home/pq/.local/share/porotta-ranking/ranking.sqlite", defaultDatabase());
    unsetenv("XDG_DATA_HOME");
    // With XDG_DATA_HOME unset, the path falls back to HOME's .local/share, the same as for a
    // relative value.
    EXPECT_EQ("sqlite:/home/pq/.local/share/porotta-ranking/ranking.sqlite", defaultDatabase());
}

}  // namespace
}  // namespace ranking
