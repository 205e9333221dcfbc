// A registered entry proved by its replay, through real sockets: a round
// the round runner recorded marks its entry verified; a damaged file, a
// replay of another time or of no result, a file that plays otherwise than
// it says, and files over the limit are refused with their own texts and
// change nothing.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "common/scratch_dir.h"
#include "common/won_round_script.h"
#include "replay/replay_codec.h"
#include "server/replay_judge.h"
#include "server/score_text.h"
#include "server/sqlite_store.h"
#include "server_fixture.h"

namespace ranking {
namespace {

using fixture::rawExchange;
using fixture::RunningServer;
using fixture::statusOf;

// True when part occurs anywhere in text.
bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The replay porotta-tool's round runner writes for `script`.
std::string recordedReplay(const std::string& script)
{
    // The tool's path comes from the environment; without it no replay can be recorded and the
    // test cannot start.
    const char* tool = std::getenv("PQ_POROTTA_TOOL");
    if (!tool) throw std::runtime_error("PQ_POROTTA_TOOL is not set");
    // The script and replay live in a scratch directory used only for this call.
    ScratchDir dir;
    const std::string scriptPath = (dir.path() / "round.txt").string();
    const std::string replayPath = (dir.path() / "round.pqr").string();
    std::ofstream(scriptPath) << script;
    // Runs the tool's "round" command on the script, writing the replay to replayPath.
    std::vector<std::string> args = {tool, "round", "--replay-out", replayPath, scriptPath};
    std::vector<char*> argv;
    // a.data() gives the non-const char* that posix_spawn wants; args outlives argv, so the
    // pointers stay valid through the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Descriptor 1 is sent to /dev/null so the tool's standard output does not mix with test
    // output.
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    const bool spawned = posix_spawn(&pid, tool, &quiet, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    // Any failure to spawn or wait, an abnormal end or a nonzero exit status counts as failure.
    if (!spawned || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        throw std::runtime_error("porotta-tool round failed");
    std::ifstream in(replayPath, std::ios::binary);
    // Reads the whole replay file as bytes.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file as decoded, changed, and encoded again with a valid checksum.
template<typename Change> std::string rewritten(const std::string& file, Change change)
{
    Replay replay;
    std::string error;
    // A file that does not decode throws with the decoder's error text.
    if (!decodeReplay(file, replay, error)) throw std::runtime_error(error);
    change(replay);
    // Encoding again gives the changed file a valid checksum, so the server refuses it for its
    // content and not as damaged.
    return encodeReplay(replay);
}

class ReplayUploadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Recording spawns the tool, so it is done once for the whole suite; both objects live on
        // the heap until TearDownTestSuite.
        won_ = new std::string(recordedReplay(wonRoundScript()));
        judge_ = new ReplayJudge;
        std::string error;
        // A judge that fails to open stops the suite with its error.
        if (!judge_->open(error)) throw std::runtime_error(error);
    }
    static void TearDownTestSuite()
    {
        delete judge_;
        delete won_;
    }

    static ServerOptions options()
    {
        ServerOptions o;
        o.registrationsPerMinute = 0;
        o.workers = 2;
        return o;
    }

    // Registers an entry at elapsedMs with both stamps set to stamp and returns its id; a
    // different stamp gives a separate record.
    int64_t registerTime(uint32_t elapsedMs, uint32_t stamp = 7)
    {
        const uint32_t value = scoreValueOf(elapsedMs);
        return store.registerBest({{stamp, stamp}, "ぽろった", gameScoreText(value), value, 1}).id;
    }

    httplib::Result upload(int64_t id, const std::string& file)
    {
        // Sends the file as the multipart part named "replay" to the entry given by me.
        return client.Post("/ranking/replay?me=" + std::to_string(id),
                           httplib::MultipartFormDataItems{
                               {"replay", file, "round.pqr", "application/octet-stream"}});
    }

    bool verified(int64_t id) { return store.entry(id)->verified; }

    static inline std::string* won_ = nullptr;
    static inline ReplayJudge* judge_ = nullptr;
    SqliteStore store{":memory:", 1};
    // judge_ is set in SetUpTestSuite, before any fixture and so any server is built; members are
    // built in order, store, server, then client.
    RunningServer server{store, options(), FrontLimits{}, judge_};
    httplib::Client client = server.client();
};

TEST_F(ReplayUploadTest, TheRoundsReplayMarksItsEntryVerified)
{
    const int64_t id = registerTime(kWonRoundMs);
    const std::string me = "/ranking?me=" + std::to_string(id);
    const auto before = client.Get(me);
    ASSERT_TRUE(before);
    EXPECT_TRUE(contains(before->body, "action=\"/ranking/replay?me=" + std::to_string(id) +
                                           "\" enctype=\"multipart/form-data\""));
    EXPECT_FALSE(contains(before->body, "✔</span></td>"));

    const auto uploaded = upload(id, *won_);
    ASSERT_TRUE(uploaded);
    EXPECT_EQ(303, uploaded->status);
    // A proving upload redirects to the entry with verified=1 and marks the entry in the store.
    EXPECT_EQ(me + "&verified=1#me", uploaded->get_header_value("Location"));
    EXPECT_TRUE(verified(id));

    const auto after = client.Get(me + "&verified=1");
    ASSERT_TRUE(after);
    EXPECT_TRUE(contains(after->body, "リプレイで記録を確かめました！"));
    EXPECT_TRUE(std::regex_search(
        after->body, std::regex(R"(<tr class="me" id="me">.*ぽろった <span class="verified")")));
    EXPECT_FALSE(contains(after->body, "multipart/form-data"));  // nothing left to prove
    EXPECT_TRUE(contains(client.Get("/ranking")->body, "class=\"verified\""));
    EXPECT_TRUE(contains(client.Get("/api/ranking")->body, "\"verified\":true"));
}

TEST_F(ReplayUploadTest, FilesThatDoNotProveTheEntryAreRefusedAndChangeNothing)
{
    const int64_t id = registerTime(kWonRoundMs);
    std::string flipped = *won_;
    // XOR with 0x10 flips one bit of the middle byte, which the server reports as a broken file.
    flipped[flipped.size() / 2] ^= 0x10;
    const struct {
        const char* name;
        std::string file;
        int status;
        const char* text;
    } cases[] = {
        {"a flipped byte", flipped, 400, "ファイルが壊れています"},
        {"not a replay", "PQ210 hello", 400, "ファイルが壊れています"},
        {"empty", "", 400, "リプレイのファイルを選んでから"},
        {"another time",
         rewritten(*won_,
                   [](Replay& r) {
                       // A result 10 ms slower than the registered time no longer matches the
                       // entry.
                       r.resultValue = scoreValueOf(kWonRoundMs + 10);
                       r.resultText = gameScoreText(r.resultValue);
                   }),
         400, "この登録の記録と一致しません"},
        {"no result",
         rewritten(*won_,
                   [](Replay& r) {
                       // A reset round with no result text or value cannot match any registered
                       // time.
                       r.outcome = ReplayOutcome::Reset;
                       r.resultText.clear();
                       r.resultValue = 0;
                   }),
         400, "この登録の記録と一致しません"},
        {"another game", rewritten(*won_, [](Replay& r) { r.productCode = "PQ999"; }), 400,
         "ポロッタ以外のゲームのリプレイ"},
        {"plays otherwise than it says", rewritten(*won_, [](Replay& r) { r.finalHash ^= 1; }), 400,
         "ファイルに書かれたとおりに終わりません"},
        {"over 16 KiB", std::string(kMaxReplayFile + 1, 'x'), 413, "16 KiB（16384 バイト）まで"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = upload(id, c.file);
        ASSERT_TRUE(reply);
        EXPECT_EQ(c.status, reply->status);
        EXPECT_TRUE(contains(reply->body, c.text)) << reply->body;
        // No refused file may mark the entry verified.
        EXPECT_FALSE(verified(id));
    }
    // The replay of a round is no proof for an entry of another time.
    const int64_t other = registerTime(kWonRoundMs - 10, 8);
    EXPECT_EQ(400, upload(other, *won_)->status);
    EXPECT_FALSE(verified(other));
    // An id with no entry gets 404, a body that is not multipart 400, and a non-numeric id 400.
    EXPECT_EQ(404, upload(999, *won_)->status);
    const auto noFile = client.Post("/ranking/replay?me=" + std::to_string(id), "x", "text/plain");
    EXPECT_EQ(400, noFile->status);
    EXPECT_EQ(400, client.Post("/ranking/replay?me=x", httplib::MultipartFormDataItems{})->status);
    // Both entries remain and neither was changed into a verified one.
    EXPECT_EQ(2, store.count());
}

// A raw multipart upload of `fileBytes` bytes.
std::string uploadOf(int64_t id, size_t fileBytes)
{
    // The boundary is "b" and the file is fileBytes 'r' bytes, so only its size matters.
    const std::string part =
        "--b\r\nContent-Disposition: form-data; name=\"replay\"; "
        "filename=\"r.pqr\"\r\n\r\n" +
        std::string(fileBytes, 'r') + "\r\n--b--\r\n";
    // Content-Length counts the whole part, envelope included.
    return "POST /ranking/replay?me=" + std::to_string(id) +
           " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
           "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: " +
           std::to_string(part.size()) + "\r\n\r\n" + part;
}

TEST_F(ReplayUploadTest, TheFileLimitAtTheLimitAndOneByteOver)
{
    const int64_t id = registerTime(kWonRoundMs);
    // A file of 16 KiB is read and judged; one byte more is refused unread.
    const std::string atLimit = rawExchange(server.port(), uploadOf(id, kMaxReplayFile));
    // A file exactly at the limit is read and judged, and its 'r' bytes are refused as broken.
    EXPECT_EQ(400, statusOf(atLimit));
    EXPECT_TRUE(contains(atLimit, "ファイルが壊れています"));
    const std::string over = rawExchange(server.port(), uploadOf(id, kMaxReplayFile + 1));
    EXPECT_EQ(413, statusOf(over));
    EXPECT_TRUE(contains(over, "16 KiB（16384 バイト）まで"));
    // A body beyond the file and its envelope is not read at all.
    const size_t maxBody = FrontLimits{}.maxUploadBody;
    // The declared length is one byte past maxUploadBody and no body follows, so 413 must come
    // from the header alone.
    const std::string huge = "POST /ranking/replay?me=1 HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                             std::to_string(maxBody + 1) + "\r\n\r\n";
    EXPECT_EQ(413, statusOf(rawExchange(server.port(), huge)));
    EXPECT_FALSE(verified(id));
}

TEST_F(ReplayUploadTest, AServerWithoutAJudgeOffersNoUpload)
{
    // A second server on the same store but with no judge.
    RunningServer plain(store, options());
    httplib::Client other = plain.client();
    const int64_t id = registerTime(kWonRoundMs);
    EXPECT_FALSE(contains(other.Get("/ranking?me=" + std::to_string(id))->body, "multipart"));
    const auto reply = other.Post("/ranking/replay?me=" + std::to_string(id),
                                  httplib::MultipartFormDataItems{{"replay", *won_, "r.pqr", ""}});
    // Without a judge the upload gets 503 and the entry stays unverified.
    EXPECT_EQ(503, reply->status);
    EXPECT_FALSE(verified(id));
}

}  // namespace
}  // namespace ranking
