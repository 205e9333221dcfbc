/*
 * Turns parsed requests into Replies over the store. The public ranking page and the submit page's
 * table and rank come from one cached snapshot rebuilt by buildSnapshot. A page for one entry, the
 * API and replay checks read the store directly. registerForm and uploadReplay share one
 * per-client limiter, and the successes that change the table invalidate the cache before
 * answering with a 303 to the entry's ranking page.
 */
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

// The whole text must be a decimal number from 1 to max, so "0", "-3", "12a" and an absent field
// all give nullopt.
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

std::optional<int64_t> entryIdOf(const std::optional<FormFields>& fields)
{
    // nullopt when the query did not parse or its me field is missing or not a positive number.
    return fields ? positiveNumber(formField(*fields, "me"), INT64_MAX) : std::nullopt;
}

std::string noticeFor(const Entry& entry, const FormFields& fields)
{
    const std::string rank = std::to_string(entry.rank);
    // The verified notice needs both the query flag and a verified entry, so verified=1 alone
    // shows one of the other notices. kept is tested next.
    if (formField(fields, "verified") == "1" && entry.verified)
        return "リプレイで記録を確かめました！ 名前に ✔ がつきました。";
    if (formField(fields, "kept") == "1")
        return "登録済みの記録のほうが速いか同じなので、更新しませんでした。いまの順位は " + rank +
               " 位です。";
    return "登録しました！ あなたの順位は " + rank + " 位です。";
}

Refusal refusalFor(ReplayJudgement judgement)
{
    switch (judgement) {
    case ReplayJudgement::kNotAReplay: return Refusal::kNotAReplay;
    case ReplayJudgement::kOtherGame: return Refusal::kReplayOtherGame;
    case ReplayJudgement::kOtherRound: return Refusal::kReplayOtherRound;
    case ReplayJudgement::kNotReproduced:
    case ReplayJudgement::kVerified: break;
    }
    return Refusal::kReplayNotReproduced;
}

const char* contentTypeOf(std::string_view name)
{
    // The type follows the name's suffix, and unknown suffixes are served as raw bytes.
    if (name.ends_with(".css")) return "text/css; charset=utf-8";
    if (name.ends_with(".png")) return "image/png";
    if (name.ends_with(".bmp")) return "image/bmp";
    return "application/octet-stream";
}

}  // namespace

RankingService::RankingService(RankingStore& store, int registrationsPerMinute,
                               std::string publicUrl, std::function<int64_t()> nowMs,
                               ReplayJudge* replays)
    : store_(store),
      limiter_(registrationsPerMinute),
      publicUrl_(std::move(publicUrl)),
      nowMs_(std::move(nowMs)),
      replays_(replays),
      cache_([this] { return buildSnapshot(); }, nowMs_)
{}

RankingSnapshot RankingService::buildSnapshot()
{
    RankingSnapshot s;
    s.rows = store_.top(kTableRows);
    s.ranks = RankCounter(store_.valueCounts());
    // The cached table highlights no row (id 0), and the public page is rendered around that same
    // table text.
    s.table = Pages::table(s.rows, 0);
    s.page = Pages::ranking(s.table);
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
    // The query must be 'Y' followed by the submission text; a bare 'Y' or anything else is
    // refused.
    if (!query.starts_with("Y") || query.size() == 1)
        return refusal(Refusal::kNoRankingText, false);
    const SubmissionCheck check = readSubmission(query.substr(1));
    if (!check.submission) return refusal(refusalFor(check.error), false);
    const Submission& s = *check.submission;
    SubmitView view{s.scoreText, s.rankingText, 0, 0, std::nullopt};
    std::optional<uint32_t> ownValue;
    // ownValue comes from any stored entry, better or worse. rankFor discounts it only when it is
    // at least the new value, which is the same case in which held is shown.
    if (const std::optional<int64_t> id = store_.entryOf(s.identity)) {
        std::optional<Entry> held = store_.entry(*id);
        if (held) ownValue = held->scoreValue;
        if (held && held->scoreValue >= s.scoreValue) view.held = std::move(held);
    }
    // The rank from the same copy as the table, so the two agree.
    const std::shared_ptr<const RankingSnapshot> snapshot = cache_.current();
    view.rank = snapshot->ranks.rankFor(s.scoreValue, ownValue);
    // count is the snapshot's total, so it agrees with the rank rather than with a live count.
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
    // Only a form that passed every check reaches the limiter, and the time it sees is also the
    // stored registration time.
    if (!limiter_.allow(client, now)) return refusal(Refusal::kTooMany, false);
    const Submission& s = *check.submission;
    const RegisterResult result =
        store_.registerBest({s.identity, *name, s.scoreText, s.scoreValue, now});
    // Only a stored improvement changes the table; a kept time leaves the cached copy valid.
    if (result.improved) cache_.invalidate();
    Reply reply{303, "text/plain; charset=utf-8", ""};
    // Entry 42 with a kept time, for example, redirects to publicUrl_ +
    // "/ranking?me=42&kept=1#me".
    reply.location = publicUrl_ + "/ranking?me=" + std::to_string(result.id) +
                     (result.improved ? "" : "&kept=1") + "#me";
    return reply;
}

Reply RankingService::rankingPage(std::string_view query)
{
    if (query.empty()) return html(cache_.current()->page);
    const std::optional<FormFields> fields = parseForm(query);
    const std::optional<int64_t> me = entryIdOf(fields);
    if (!me) return refusal(Refusal::kBadQuery, false);
    // Fresh from the store, not the cache: the entry was just registered,
    // perhaps through another process.
    const std::optional<Entry> entry = store_.entry(*me);
    if (!entry) return refusal(Refusal::kNotFound, false);
    const std::vector<Entry> rows = store_.top(kTableRows);
    // An entry ranked 150 against 100 rows is not listed, so it is shown as the outside row below
    // the table.
    const bool listed = entry->rank <= int64_t(rows.size());
    EntryView view{noticeFor(*entry, *fields), listed ? std::nullopt : std::optional(*entry),
                   replays_ && !entry->verified ? *me : 0};
    return html(Pages::ranking(Pages::table(rows, *me), view));
}

Reply RankingService::uploadReplay(std::string_view query, std::optional<std::string_view> file,
                                   const std::string& client)
{
    // The cheap checks come first, so only uploads that pass them reach the limiter, and an
    // oversized file is refused before it is judged.
    if (!replays_) return refusal(Refusal::kNoReplays, false);
    const std::optional<int64_t> me = entryIdOf(parseForm(query));
    if (!me) return refusal(Refusal::kBadQuery, false);
    if (!file || file->empty()) return refusal(Refusal::kNoReplay, false);
    if (file->size() > kMaxReplayFile) return refusal(Refusal::kReplayTooLarge, false);
    if (!limiter_.allow(client, nowMs_())) return refusal(Refusal::kTooMany, false);
    if (const std::optional<Refusal> refused = judgeReplay(*me, *file))
        return refusal(*refused, false);
    // The verified flag shows in the table rows, so the cached copy is dropped.
    cache_.invalidate();
    Reply reply{303, "text/plain; charset=utf-8", ""};
    reply.location = publicUrl_ + "/ranking?me=" + std::to_string(*me) + "&verified=1#me";
    return reply;
}

// Nothing when the entry is marked.
std::optional<Refusal> RankingService::judgeReplay(int64_t id, std::string_view file)
{
    const std::optional<Entry> entry = store_.entry(id);
    if (!entry) return Refusal::kNotFound;
    // The judge gets the stored text and value, so the replay is checked against the entry as it
    // reads now.
    const ReplayJudgement judgement = replays_->judge(file, entry->scoreText, entry->scoreValue);
    if (judgement != ReplayJudgement::kVerified) return refusalFor(judgement);
    // The entry may have taken a better time while the replay played.
    if (!store_.markVerified(id, entry->scoreValue)) return Refusal::kReplayOtherRound;
    return std::nullopt;
}

Reply RankingService::apiRanking(std::string_view query)
{
    // No query means the default limit. Any query must carry a limit from 1 to kApiMaxLimit, or it
    // gets a JSON refusal.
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
    // The result is discarded because the call only proves the database answers. A StoreError
    // becomes the unavailable refusal in the server's exception handler.
    store_.top(1);
    return Reply{200, "text/plain; charset=utf-8", "ok\n"};
}

Reply RankingService::staticFile(std::string_view name)
{
    const std::optional<std::string_view> bytes = embeddedFile("static/" + std::string(name));
    if (!bytes) return refusal(Refusal::kNotFound, false);
    Reply reply{200, contentTypeOf(name), std::string(*bytes)};
    // Only embedded static files are marked cacheable.
    reply.cacheable = true;
    return reply;
}

}  // namespace ranking
