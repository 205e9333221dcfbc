// The ranking server through real sockets: what the game's address shows,
// registering by form, the pages, the API, and every limit at the limit and
// one byte over.
#include <netinet/tcp.h>

#include <regex>

#include "ranking_text.h"
#include "server/form_fields.h"
#include "server/sqlite_store.h"
#include "server_fixture.h"

namespace ranking {
namespace {

using fixture::rawExchange;
using fixture::RunningServer;
using fixture::statusOf;
using sample::rankingText;

// The address the game uses: a GET with "?Y" followed directly by the ranking text shows the time
// and a form, and a form POST to the same path registers.
constexpr const char* kRankingPath = "/cgi-bin/ranking/rdiv.cgi";

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The fixture's server uses 0 for the per-address registration setting and four workers;
// HttpLimits builds its own server with 3 to test that limit.
ServerOptions unlimited()
{
    ServerOptions o;
    o.registrationsPerMinute = 0;
    o.workers = 4;
    return o;
}

// Members are built in declaration order: the in-memory store first, then the server on it, then a
// client for that server.
class HttpTest : public ::testing::Test {
protected:
    // Sends Y and name as a urlencoded form, the way the page's form posts them.
    httplib::Result post(const std::string& y, const std::string& name)
    {
        return client.Post(kRankingPath, encodeForm({{"Y", y}, {"name", name}}),
                           "application/x-www-form-urlencoded");
    }
    SqliteStore store{":memory:", 1};
    RunningServer server{store, unlimited()};
    httplib::Client client = server.client();
};

TEST_F(HttpTest, TheGamesAddressShowsTheTimeTheRankAndAForm)
{
    // Puts one entry at 10.00 in the store so that the 12.34 text below ranks second.
    store.registerBest({{9, 9}, "先輩", "10.00", scoreValueOf(10000), 1});
    // 12345 ms is shown as 12.34 on the page, as the checks below expect.
    const std::string y = rankingText(12345);
    const auto page = client.Get(std::string(kRankingPath) + "?Y" + y);
    ASSERT_TRUE(page);
    EXPECT_EQ(200, page->status);
    EXPECT_EQ("text/html; charset=utf-8", page->get_header_value("Content-Type"));
    EXPECT_TRUE(contains(page->body, "<strong>12.34</strong>"));
    EXPECT_TRUE(contains(page->body, "<strong>2 位</strong>"));
    // The text comes back in a hidden Y field, so the form can register it without the game
    // sending it again.
    EXPECT_TRUE(contains(page->body, "name=\"Y\" value=\"" + y + "\""));
    EXPECT_TRUE(contains(page->body, "先輩"));
    const auto again = client.Get(std::string(kRankingPath) + "?Y" + y);
    ASSERT_TRUE(again);
    // Two identical bodies and a count of 1 show that viewing never registers.
    EXPECT_EQ(page->body, again->body);  // looking changes nothing
    EXPECT_EQ(1, store.count());
}

TEST_F(HttpTest, RegisteringRedirectsToTheHighlightedRow)
{
    // The spaces around the name are trimmed before storing, as the later store.top check shows.
    const auto registered = post(rankingText(12345), "  ぽろった ");
    ASSERT_TRUE(registered);
    EXPECT_EQ(303, registered->status);
    const std::string location = registered->get_header_value("Location");
    std::smatch m;
    // Captures the new entry's id, which the slower registration below must reuse.
    ASSERT_TRUE(std::regex_match(location, m, std::regex(R"(/ranking\?me=(\d+)#me)"))) << location;
    // The fragment is cut off because it is never part of an HTTP request.
    const auto page = client.Get(location.substr(0, location.find('#')));
    ASSERT_TRUE(page);
    EXPECT_EQ(200, page->status);
    EXPECT_TRUE(contains(page->body, "登録しました！ あなたの順位は 1 位です。"));
    EXPECT_TRUE(std::regex_search(page->body, std::regex(R"(<tr class="me" id="me">.*ぽろった)")));

    // A slower time of the same record keeps the entry and says so.
    const auto slower = post(rankingText(20000), "別名");
    ASSERT_TRUE(slower);
    EXPECT_EQ("/ranking?me=" + m[1].str() + "&kept=1#me", slower->get_header_value("Location"));
    EXPECT_EQ("ぽろった", store.top(1)[0].name);
    EXPECT_EQ("12.34", store.top(1)[0].scoreText);
    const auto known = client.Get(std::string(kRankingPath) + "?Y" + rankingText(20000));
    ASSERT_TRUE(known);
    EXPECT_TRUE(contains(known->body, "登録済みの記録 <strong>12.34 秒</strong>（1 位）"));
    // A record already registered shows its stored time and rank and no form.
    EXPECT_FALSE(contains(known->body, "<form"));
}

TEST_F(HttpTest, NamesAreTextOnThePage)
{
    ASSERT_EQ(303, post(rankingText(15000), "<script>&\"'")->status);
    const auto page = client.Get("/ranking");
    ASSERT_TRUE(page);
    EXPECT_FALSE(contains(page->body, "<script>"));
    EXPECT_TRUE(contains(page->body, "&lt;script&gt;&amp;&quot;&apos;"));
    const auto api = client.Get("/api/ranking");
    EXPECT_TRUE(contains(api->body, R"("name":"\u003cscript\u003e\u0026\"'")")) << api->body;
}

TEST_F(HttpTest, BadInputGetsAClearRefusalAndChangesNothing)
{
    const std::string y = rankingText(12345);
    struct Case {
        std::string what;
        std::function<httplib::Result()> send;
        int status;
        std::string says;
    };
    const std::string path = kRankingPath;
    // Each case gives the request, the expected status and a text the refusal must contain; none
    // of them may register anything.
    const Case cases[] = {
        {"no text", [&] { return client.Get(path); }, 400, "記録がありません"},
        {"bad hex", [&] { return client.Get(path + "?Y" + y.substr(0, 50) + "zz"); }, 400,
         "記録を読み取れませんでした"},
        {"other game", [&] { return client.Get(path + "?Y" + rankingText(12345, 1, 2, "XX999")); },
         400, "このゲームの記録ではありません"},
        {"too fast", [&] { return client.Get(path + "?Y" + rankingText(100)); }, 400, "範囲の外"},
        {"empty name", [&] { return post(y, " "); }, 400, "名前を確かめてください"},
        {"long name", [&] { return post(y, std::string(17, 'a')); }, 400, "名前を確かめてください"},
        {"bad text posted", [&] { return post(y + "00", "a"); }, 400, "記録を読み取れませんでした"},
        {"not a form", [&] { return client.Post(path, "Y=" + y + "&name=a", "text/plain"); }, 400,
         "送信内容を読み取れませんでした"},
        {"no name",
         [&] { return client.Post(path, "Y=" + y, "application/x-www-form-urlencoded"); }, 400,
         "送信内容を読み取れませんでした"},
        {"me not a number", [&] { return client.Get("/ranking?me=x"); }, 400,
         "指定が正しくありません"},
        {"unknown entry", [&] { return client.Get("/ranking?me=99"); }, 404, "見つかりません"},
        {"api limit 0", [&] { return client.Get("/api/ranking?limit=0"); }, 400, "\"bad-query\""},
        {"api limit 1001", [&] { return client.Get("/api/ranking?limit=1001"); }, 400,
         "\"bad-query\""},
        {"no page", [&] { return client.Get("/nothing"); }, 404, "見つかりません"},
        {"no method", [&] { return client.Delete("/ranking"); }, 404, "見つかりません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const httplib::Result r = c.send();
        ASSERT_TRUE(r);
        EXPECT_EQ(c.status, r->status);
        EXPECT_TRUE(contains(r->body, c.says)) << r->body;
        // "zz" occurs only in the bad-hex request, so finding it in any reply would mean the
        // request was copied into the page.
        EXPECT_FALSE(contains(r->body, "zz"));  // never the request's own bytes
        EXPECT_FALSE(r->get_header_value("Content-Security-Policy").empty());
    }
    // None of the fifteen cases may leave an entry behind.
    EXPECT_EQ(0, store.count());
}

TEST_F(HttpTest, ApiListsTheBestFirst)
{
    // The last field is a millisecond timestamp; the JSON shows it in UTC with milliseconds.
    store.registerBest({{1, 1}, "b", "20.00", scoreValueOf(20000), 1700000000000});
    store.registerBest({{2, 2}, "a", "10.00", scoreValueOf(10000), 1700000001500});
    const auto all = client.Get("/api/ranking?limit=1000");
    ASSERT_TRUE(all);
    EXPECT_EQ("application/json", all->get_header_value("Content-Type"));
    // The expected scoreValue figures equal 4294967295 minus the elapsed milliseconds: 10000 ms
    // gives 4294957295 and 20000 ms gives 4294947295, so the faster time holds the larger value
    // and ranks first.
    EXPECT_EQ(
        "[{\"rank\":1,\"name\":\"a\",\"scoreText\":\"10.00\",\"scoreValue\":4294957295,"
        "\"registered\":\"2023-11-14T22:13:21.500Z\",\"verified\":false},\n"
        "{\"rank\":2,\"name\":\"b\",\"scoreText\":\"20.00\",\"scoreValue\":4294947295,"
        "\"registered\":\"2023-11-14T22:13:20.000Z\",\"verified\":false}]\n",
        all->body);
    const auto one = client.Get("/api/ranking?limit=1");
    // With limit=1 the body holds exactly one object, counted by its opening brace.
    EXPECT_EQ(1, std::count(one->body.begin(), one->body.end(), '{'));
}

TEST_F(HttpTest, PagesCarryThePolicyAndStaticFilesServe)
{
    const auto page = client.Get("/ranking");
    ASSERT_TRUE(page);
    const std::string policy = page->get_header_value("Content-Security-Policy");
    EXPECT_TRUE(contains(policy, "default-src 'none'"));
    // The policy allows nothing by default and names no script source.
    EXPECT_FALSE(contains(policy, "script-src"));  // no script may run, inline or not
    EXPECT_EQ("no-store", page->get_header_value("Cache-Control"));
    EXPECT_EQ("nosniff", page->get_header_value("X-Content-Type-Options"));
    for (const char* file : {"/static/ranking.css", "/static/crown.png", "/static/banner.bmp",
                             "/static/send.png", "/favicon.ico"}) {
        const auto r = client.Get(file);
        ASSERT_TRUE(r) << file;
        EXPECT_EQ(200, r->status) << file;
        // Each file must be served with more than 100 bytes, so an empty or stub reply fails.
        EXPECT_GT(r->body.size(), 100u) << file;
    }
    // A path climbing out of the static directory with ".." gets 404, not the file.
    EXPECT_EQ(404, client.Get("/static/../CMakeLists.txt")->status);
    EXPECT_EQ(404, client.Get("/static/none.png")->status);
}

TEST_F(HttpTest, TheCachedPageFollowsOtherWritersWithinASecond)
{
    ASSERT_TRUE(client.Get("/ranking"));  // cached now
    // Another process writes to the same database: this one's copy may lag…
    store.registerBest({{5, 5}, "よそ", "30.00", scoreValueOf(30000), 1});
    // Sleeping 1100 ms goes beyond the one second the cached page may lag behind another writer.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // …but not by more than a second.
    EXPECT_TRUE(contains(client.Get("/ranking")->body, "よそ"));
    // A registration here shows at once.
    ASSERT_EQ(303, post(rankingText(12345), "ここ")->status);
    // A registration made through this server is visible on the very next request, without
    // waiting.
    EXPECT_TRUE(contains(client.Get("/ranking")->body, "ここ"));
}

// --- Limits, through a raw socket ---

std::string getWithHeadOf(size_t headBytes)
{
    const std::string start = "GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\nX-Pad: ";
    // The request is start, then pad, then the four closing bytes, so it is exactly headBytes
    // long; headBytes must exceed start.size() + 4 or the unsigned subtraction wraps.
    const size_t pad = headBytes - start.size() - 4;
    return start + std::string(pad, 'p') + "\r\n\r\n";
}

std::string postWithBodyOf(size_t bodyBytes)
{
    // The declared Content-Length matches the body of 'a' bytes, so only the size decides between
    // 400 and 413.
    return "POST /cgi-bin/ranking/rdiv.cgi HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(bodyBytes) + "\r\n\r\n" + std::string(bodyBytes, 'a');
}

TEST_F(HttpTest, HeadAndBodyLimitsAtTheLimitAndOneByteOver)
{
    // Checks the helper's arithmetic before relying on it for the limit.
    ASSERT_EQ(8192u, getWithHeadOf(8192).size());
    EXPECT_EQ(200, statusOf(rawExchange(server.port(), getWithHeadOf(8192))));
    const std::string over = rawExchange(server.port(), getWithHeadOf(8193));
    // One byte past 8192 gets 431, and the refusal still carries the page policy and its own text.
    EXPECT_EQ(431, statusOf(over));
    EXPECT_TRUE(contains(over, "Content-Security-Policy: default-src 'none'"));
    EXPECT_TRUE(contains(over, "リクエストのヘッダーが大きすぎます"));
    // A body of 8 KiB is read (and refused as no form); one byte more is not read.
    EXPECT_EQ(400, statusOf(rawExchange(server.port(), postWithBodyOf(8192))));
    EXPECT_EQ(413, statusOf(rawExchange(server.port(), postWithBodyOf(8193))));
    // A body without a declared length is held to the same limit, whatever
    // its type (the library keeps one of its own for forms only).
    const std::string chunked =
        "POST /cgi-bin/ranking/rdiv.cgi HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
        "Content-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n"
        "2001\r\n" +
        std::string(8193, 'a') + "\r\n0\r\n\r\n";
    EXPECT_EQ(413, statusOf(rawExchange(server.port(), chunked)));
    const std::string huge =
        "POST /cgi-bin/ranking/rdiv.cgi HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999\r\n\r\n";
    EXPECT_EQ(413, statusOf(rawExchange(server.port(), huge)));
    // None of the limit requests may register.
    EXPECT_EQ(0, store.count());
}

TEST_F(HttpTest, MalformedRequestsAreRefusedAndTheServerGoesOn)
{
    const std::string requests[] = {
        "garbage\r\n\r\n",
        "GET\r\n\r\n",
        "POST /cgi-bin/ranking/rdiv.cgi HTTP/1.1\r\nContent-Length: -5\r\n\r\n",
        std::string("GET /ranking HTTP/1.1\r\nHost: \0x\r\n\r\n", 34),
    };
    for (const std::string& request : requests) {
        SCOPED_TRACE(request);
        const int status =
            statusOf(rawExchange(server.port(), request, std::chrono::milliseconds(300)));
        // Either no answer within 300 ms (status 0) or a 400 is accepted for each malformed
        // request.
        EXPECT_TRUE(status == 0 || status == 400) << status;
    }
    // After all of them the server must still answer a normal request.
    EXPECT_EQ(200, client.Get("/healthz")->status);
}

TEST(HttpLimits, RegistrationsPerMinutePerAddress)
{
    SqliteStore store(":memory:", 1);
    ServerOptions options;
    options.registrationsPerMinute = 3;
    RunningServer server(store, options);
    httplib::Client client = server.client();
    for (uint32_t i = 1; i <= 4; ++i) {
        const auto r =
            client.Post(kRankingPath, encodeForm({{"Y", rankingText(10000 + i, i)}, {"name", "n"}}),
                        "application/x-www-form-urlencoded");
        ASSERT_TRUE(r);
        // With a limit of 3, the first three get 303 and the fourth 429.
        EXPECT_EQ(i <= 3 ? 303 : 429, r->status) << i;
    }
    EXPECT_EQ(3, store.count());
}

TEST(HttpLimits, SlowAndIdleClientsAreCutOff)
{
    SqliteStore store(":memory:", 1);
    FrontLimits limits;
    // Both timeouts at 300 ms keep the whole test below the two-second bound checked at the end.
    limits.headTimeout = std::chrono::milliseconds(300);
    limits.idleTimeout = std::chrono::milliseconds(300);
    RunningServer server(store, ServerOptions{}, limits);
    // A head that never ends.
    const auto start = std::chrono::steady_clock::now();
    const std::string slow = rawExchange(server.port(), "GET /ranking HTTP/1.1\r\nHost: x\r\n");
    EXPECT_EQ(408, statusOf(slow));
    // A connection that says nothing is closed without a word.
    EXPECT_EQ("", rawExchange(server.port(), ""));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(HttpLimits, AStopDoesNotWaitForSlowClients)
{
    SqliteStore store(":memory:", 1);
    FrontLimits limits;
    limits.headTimeout = std::chrono::seconds(60);
    limits.requestTimeout = std::chrono::seconds(60);
    // Held by pointer so reset() can stop the server while both clients are still connected.
    auto server = std::make_unique<RunningServer>(store, ServerOptions{}, limits);
    const int port = server->port();
    // One client sends an unfinished head, the other nothing; each waits up to 30 s for an answer.
    std::thread slow([port] {
        rawExchange(port, "GET /ranking HTTP/1.1\r\nHost: x\r\n", std::chrono::seconds(30));
    });
    std::thread idle([port] { rawExchange(port, "", std::chrono::seconds(30)); });
    // The pause gives the server time to accept both connections before the stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    server.reset();  // stop() and wait for run() to return
    // Stopping must end within 5 s although both client timeouts are 30 s and the server's are 60
    // s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    slow.join();
    idle.join();
}

TEST(HttpLimits, ConnectionsBeyondWorkersAndQueueGet503)
{
    SqliteStore store(":memory:", 1);
    ServerOptions options;
    // One worker and no queue: once the worker holds a connection, any other is refused.
    options.workers = 1;
    options.queue = 0;
    FrontLimits limits;
    limits.headTimeout = std::chrono::milliseconds(1500);
    RunningServer server(store, options, limits);
    // The one worker waits for this connection's request…
    std::thread holder([&] { rawExchange(server.port(), "", std::chrono::milliseconds(1000)); });
    // 200 ms lets the worker take the holding connection first.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // …so the next connection is turned away at once.
    const std::string turned =
        rawExchange(server.port(), "GET /ranking HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(503, statusOf(turned));
    EXPECT_TRUE(contains(turned, "ただいま混み合っています"));
    holder.join();
}

TEST(HttpFrontSocket, TakesBurstsOfConnectionsAndSendsWithoutDelay)
{
    // Used only for its listening socket, so the handler returns an empty answer; port 0 asks the
    // system for a free port.
    HttpFront front(FrontLimits{}, [](int, bool) { return std::string(); });
    const int port = front.bindTo("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    // Answers go out at once, not after the client's delayed ACK.
    int nodelay = 0;
    socklen_t length = sizeof nodelay;
    // TCP_NODELAY must be set on the listening socket.
    ASSERT_EQ(0, getsockopt(front.listeningSocket(), IPPROTO_TCP, TCP_NODELAY, &nodelay, &length));
    EXPECT_NE(0, nodelay);
    // Nothing accepts yet: the kernel completes as many handshakes as the
    // backlog allows, and a client beyond it would wait a second for a retry.
    constexpr int kClients = 64;
    std::vector<int> fds;
    for (int i = 0; i < kClients; ++i) {
        // Non-blocking sockets let all 64 connects start at once without waiting on each
        // handshake.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fds.push_back(fd);
    }
    int established = 0;
    for (int fd : fds) {
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        // A socket becomes writable when its connect finishes, and SO_ERROR 0 means it succeeded;
        // 300 ms is well under the retry delay a dropped handshake would wait.
        if (::poll(&p, 1, 300) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
            error == 0)
            ++established;
        ::close(fd);
    }
    // All 64 connections must complete while nothing is accepting.
    EXPECT_EQ(kClients, established);
    ::close(front.listeningSocket());
}

}  // namespace
}  // namespace ranking
