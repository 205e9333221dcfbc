// What the server answers, route by route, apart from HTTP: each call reads
// its inputs, checks them into typed values (submission.h, player_name.h,
// form_fields.h), and then touches the store once. Bad input gets a refusal
// and changes nothing. StoreError passes through to the caller (503).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/page_cache.h"
#include "server/ranking_store.h"
#include "server/rate_limiter.h"
#include "server/refusals.h"
#include "server/replay_judge.h"
#include "server/reply.h"

namespace ranking {

inline constexpr int kTableRows = 100;
inline constexpr int kApiDefaultLimit = 100;
inline constexpr int kApiMaxLimit = 1000;

class RankingService {
public:
    // publicUrl: prefix of the redirect after a registration ("" = relative).
    // replays: null when this server takes no replays (no upload form then).
    RankingService(RankingStore& store, int registrationsPerMinute, std::string publicUrl,
                   std::function<int64_t()> nowMs, ReplayJudge* replays = nullptr);

    // GET /cgi-bin/ranking/rdiv.cgi?Y<ranking text>: the query as sent.
    Reply submitPage(std::string_view query);
    // POST /cgi-bin/ranking/rdiv.cgi with fields Y and name.
    Reply registerForm(std::string_view contentType, std::string_view body,
                       const std::string& client);
    // GET /ranking[?me=ID[&kept=1|&verified=1]]: the entry's page offers
    // the upload of its replay until it is verified.
    Reply rankingPage(std::string_view query);
    // POST /ranking/replay?me=ID with the replay file (null: none sent).
    // Marks the entry verified when the judge verifies the file for its
    // time; an upload counts against the client's registrations a minute.
    Reply uploadReplay(std::string_view query, std::optional<std::string_view> file,
                       const std::string& client);
    // GET /api/ranking[?limit=N]
    Reply apiRanking(std::string_view query);
    Reply health();
    // GET /static/NAME (and /favicon.ico)
    Reply staticFile(std::string_view name);

    static Reply refusal(Refusal refusal, bool api);

private:
    RankingSnapshot buildSnapshot();
    std::optional<Refusal> judgeReplay(int64_t id, std::string_view file);

    RankingStore& store_;
    RateLimiter limiter_;
    const std::string publicUrl_;
    const std::function<int64_t()> nowMs_;
    ReplayJudge* const replays_;
    PageCache cache_;
};

}  // namespace ranking
