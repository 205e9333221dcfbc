#include "server/ranking_service.h"

#include <charconv>

#include "server/api_json.h"
#include "server/embedded_files.h"
#include "server/form_fields.h"
#include "server/pages.h"
#include "server/player_name.h"
#include "server/submission.h"

namespace ranking {

namespace {

std::optional<int64_t> positiveNumber(const std::optional<std::string>& text, int64_t max)
{
    if (!text) return std::nullopt;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size() || value < 1 || value > max)
        return std::nullopt;
    return value;
}

Reply html(std::string body) { return Reply{200, "text/html; charset=utf-8", std::move(body)}; }

const char* contentTypeOf(std::string_view name)
{
    if (name.ends_with(".css")) return "text/css; charset=utf-8";
    if (name.ends_with(".png")) return "image/png";
    if (name.ends_with(".bmp")) return "image/bmp";
    return "application/octet-stream";
}

}  // namespace

RankingService::RankingService(RankingStore& store, int registrationsPerMinute,
                               std::string publicUrl, std::function<int64_t()> nowMs)
    : store_(store),
      limiter_(registrationsPerMinute),
      publicUrl_(std::move(publicUrl)),
      nowMs_(std::move(nowMs)),
      cache_([this] { return buildSnapshot(); }, nowMs_)
{}

RankingSnapshot RankingService::buildSnapshot()
{
    RankingSnapshot s;
    s.rows = store_.top(kTableRows);
    s.ranks = RankCounter(store_.valueCounts());
    s.table = Pages::table(s.rows, 0);
    s.page = Pages::ranking(s.table, "", std::nullopt);
    return s;
}

Reply RankingService::refusal(Refusal refusal, bool api)
{
    const RefusalText& text = refusalText(refusal);
    if (api) return Reply{text.status, "application/json", errorJson(text)};
    return Reply{text.status, "text/html; charset=utf-8", Pages::refusal(text)};
}

Reply RankingService::submitPage(std::string_view query)
{
    if (!query.starts_with("Y") || query.size() == 1)
        return refusal(Refusal::kNoRankingText, false);
    const SubmissionCheck check = readSubmission(query.substr(1));
    if (!check.submission) return refusal(refusalFor(check.error), false);
    const Submission& s = *check.submission;
    SubmitView view{s.scoreText, s.rankingText, 0, 0, std::nullopt};
    std::optional<uint32_t> ownValue;
    if (const std::optional<int64_t> id = store_.entryOf(s.identity)) {
        std::optional<Entry> held = store_.entry(*id);
        if (held) ownValue = held->scoreValue;
        if (held && held->scoreValue >= s.scoreValue) view.held = std::move(held);
    }
    // The rank from the same copy as the table, so the two agree.
    const std::shared_ptr<const RankingSnapshot> snapshot = cache_.current();
    view.rank = snapshot->ranks.rankFor(s.scoreValue, ownValue);
    view.count = snapshot->ranks.total();
    return html(Pages::submit(view, snapshot->table));
}

Reply RankingService::registerForm(std::string_view contentType, std::string_view body,
                                   const std::string& client)
{
    if (!contentType.starts_with("application/x-www-form-urlencoded"))
        return refusal(Refusal::kBadForm, false);
    const std::optional<FormFields> fields = parseForm(body);
    if (!fields) return refusal(Refusal::kBadForm, false);
    const std::optional<std::string> y = formField(*fields, "Y");
    const std::optional<std::string> rawName = formField(*fields, "name");
    if (!y || !rawName) return refusal(Refusal::kBadForm, false);
    const SubmissionCheck check = readSubmission(*y);
    if (!check.submission) return refusal(refusalFor(check.error), false);
    const std::optional<std::string> name = checkedPlayerName(*rawName);
    if (!name) return refusal(Refusal::kBadName, false);

    const int64_t now = nowMs_();
    if (!limiter_.allow(client, now)) return refusal(Refusal::kTooMany, false);
    const Submission& s = *check.submission;
    const RegisterResult result =
        store_.registerBest({s.identity, *name, s.scoreText, s.scoreValue, now});
    if (result.improved) cache_.invalidate();
    Reply reply{303, "text/plain; charset=utf-8", ""};
    reply.location = publicUrl_ + "/ranking?me=" + std::to_string(result.id) +
                     (result.improved ? "" : "&kept=1") + "#me";
    return reply;
}

Reply RankingService::rankingPage(std::string_view query)
{
    if (query.empty()) return html(cache_.current()->page);
    const std::optional<FormFields> fields = parseForm(query);
    const std::optional<int64_t> me =
        fields ? positiveNumber(formField(*fields, "me"), INT64_MAX) : std::nullopt;
    if (!me) return refusal(Refusal::kBadQuery, false);
    // Fresh from the store, not the cache: the entry was just registered,
    // perhaps through another process.
    const std::optional<Entry> entry = store_.entry(*me);
    if (!entry) return refusal(Refusal::kNotFound, false);
    const std::vector<Entry> rows = store_.top(kTableRows);
    const bool kept = formField(*fields, "kept") == "1";
    const std::string notice =
        kept ? "登録済みの記録のほうが速いか同じなので、更新しませんでした。いまの順位は " +
                   std::to_string(entry->rank) + " 位です。"
             : "登録しました！ あなたの順位は " + std::to_string(entry->rank) + " 位です。";
    const bool listed = entry->rank <= int64_t(rows.size());
    return html(Pages::ranking(Pages::table(rows, *me), notice,
                               listed ? std::nullopt : std::optional<Entry>(entry)));
}

Reply RankingService::apiRanking(std::string_view query)
{
    int64_t limit = kApiDefaultLimit;
    if (!query.empty()) {
        const std::optional<FormFields> fields = parseForm(query);
        const std::optional<int64_t> asked =
            fields ? positiveNumber(formField(*fields, "limit"), kApiMaxLimit) : std::nullopt;
        if (!asked) return refusal(Refusal::kBadQuery, true);
        limit = *asked;
    }
    return Reply{200, "application/json", rankingJson(store_.top(int(limit)))};
}

Reply RankingService::health()
{
    store_.top(1);
    return Reply{200, "text/plain; charset=utf-8", "ok\n"};
}

Reply RankingService::staticFile(std::string_view name)
{
    const std::optional<std::string_view> bytes = embeddedFile("static/" + std::string(name));
    if (!bytes) return refusal(Refusal::kNotFound, false);
    Reply reply{200, contentTypeOf(name), std::string(*bytes)};
    reply.cacheable = true;
    return reply;
}

}  // namespace ranking
