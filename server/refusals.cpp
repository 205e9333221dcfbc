/*
 * Maps each Refusal to its fixed status, code and texts through a table indexed by the enum's
 * numeric value. It also translates submission errors, and statuses decided elsewhere, into
 * refusals, so every error reply is built from this one table.
 */
#include "server/refusals.h"

namespace ranking {

namespace {

constexpr std::string_view kSendAgain =
    "ゲームのハイスコア画面の「送信」ボタンから、もう一度送ってください。";

// Rows must stay in the exact order of the Refusal enum, because refusalText indexes this array by
// the enum's value. An enum member added without a row at the same position shifts every later
// text onto the wrong refusal.
const RefusalText kTexts[] = {
    {400, "malformed", "記録を読み取れませんでした",
     "送られてきたランキング用のデータが正しくありません。ゲームのハイスコア画面の「送信」ボタンか"
     "ら、"
     "もう一度送ってください。"},
    {400, "other-product", "このゲームの記録ではありません",
     "ポロッタ以外のゲームの記録は登録できません。"},
    {400, "text-mismatch", "記録が正しくありません", "記録の表示と値が一致しません。"},
    {400, "out-of-range", "記録が正しくありません",
     "このタイムはゲームで出せる範囲の外にあります。"},
    {400, "no-stamp", "記録が正しくありません", "識別情報のない記録は登録できません。"},
    {400, "no-ranking-text", "記録がありません", kSendAgain},
    {400, "bad-name", "名前を確かめてください",
     "名前は 1〜16 文字で入力してください。改行や制御文字は使えません。"},
    {400, "bad-form", "送信内容を読み取れませんでした", kSendAgain},
    {400, "bad-query", "指定が正しくありません", "アドレスの指定を読み取れませんでした。"},
    {413, "too-large", "データが大きすぎます", "送られてきたデータが大きすぎます。"},
    {400, "no-replay", "リプレイがありません", "リプレイのファイルを選んでから送ってください。"},
    {413, "replay-too-large", "リプレイが大きすぎます",
     "リプレイのファイルは 16 KiB（16384 バイト）までです。"},
    {400, "not-a-replay", "リプレイを読み取れませんでした",
     "ポロッタのリプレイのファイルではないか、ファイルが壊れています。"},
    {400, "replay-other-game", "このゲームのリプレイではありません",
     "ポロッタ以外のゲームのリプレイは使えません。"},
    {400, "replay-other-round", "記録と一致しません",
     "リプレイのタイムが、この登録の記録と一致しません。この記録を出したラウンドのリプレイを送って"
     "く"
     "ださい。"},
    {400, "replay-not-reproduced", "リプレイを確かめられませんでした",
     "リプレイを再生すると、ファイルに書かれたとおりに終わりません。"},
    {503, "no-replays", "リプレイは受け付けていません",
     "このサーバーではリプレイを確かめられません。"},
    {431, "head-too-large", "リクエストが大きすぎます", "リクエストのヘッダーが大きすぎます。"},
    {429, "too-many", "登録が多すぎます",
     "短い間に登録が続きました。1 分ほど待ってから、もう一度お試しください。"},
    {404, "not-found", "ページが見つかりません", "お探しのページはありません。"},
    {408, "timeout", "時間切れです", "リクエストが時間内に届きませんでした。"},
    {503, "unavailable", "ただいま混み合っています", "しばらくしてから、もう一度お試しください。"},
    {500, "internal", "サーバーで問題が起きました", "しばらくしてから、もう一度お試しください。"},
};
// Catches a table shorter or longer than the enum, though not rows placed in the wrong order.
static_assert(sizeof kTexts / sizeof kTexts[0] == size_t(Refusal::kInternal) + 1);

}  // namespace

const RefusalText& refusalText(Refusal refusal) { return kTexts[size_t(refusal)]; }

Refusal refusalFor(SubmissionError error)
{
    switch (error) {
    case SubmissionError::kOtherProduct: return Refusal::kOtherProduct;
    case SubmissionError::kTextMismatch: return Refusal::kTextMismatch;
    case SubmissionError::kOutOfRange: return Refusal::kOutOfRange;
    case SubmissionError::kNoStamp: return Refusal::kNoStamp;
    // kNone has no refusal of its own, so it falls through with kMalformed to the malformed-text
    // refusal.
    case SubmissionError::kMalformed:
    case SubmissionError::kNone: break;
    }
    return Refusal::kMalformedText;
}

Refusal refusalForStatus(int status)
{
    switch (status) {
    case 404:
    case 405: return Refusal::kNotFound;
    case 408: return Refusal::kTimeout;
    case 413: return Refusal::kTooLarge;
    // A too-long request line (414) is reported with the oversized-header refusal, the same as
    // 431.
    case 414:
    case 431: return Refusal::kHeadTooLarge;
    case 429: return Refusal::kTooMany;
    case 503: return Refusal::kUnavailable;
    default: break;
    }
    // Any other status: 500 and above become internal, and anything below, such as 400 or 411,
    // becomes a bad query.
    return status >= 500 ? Refusal::kInternal : Refusal::kBadQuery;
}

}  // namespace ranking
