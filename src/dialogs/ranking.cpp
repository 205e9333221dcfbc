#include "dialogs/ranking.h"

#include <algorithm>
#include <cctype>

#include "platform/url_opener.h"
#include "records/mg_name.h"
#include "records/mg_ranking.h"

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == lower;
           });
}

}  // namespace

std::string mgRankingAddress(std::string_view cgiAddress, std::string_view productCode,
                             const MgInfo& record)
{
    const MgScoreRow& best = record.scores[0];
    return std::string(cgiAddress) + "?Y" +
           MgRankingPayload(productCode, MgFieldText(best.scoreText), best.scoreValue, record);
}

bool mgIsWebAddress(std::string_view address)
{
    return startsWithNoCase(address, "http://") || startsWithNoCase(address, "https://");
}

MgSendOutcome mgSendToRanking(std::string_view cgiAddress, std::string_view productCode,
                              const MgInfo& record)
{
    // A refused address never reaches the opener.
    if (!mgIsWebAddress(cgiAddress)) return MgSendOutcome::kRefused;
    const bool opened = pq::urlOpener().open(mgRankingAddress(cgiAddress, productCode, record));
    return opened ? MgSendOutcome::kOpened : MgSendOutcome::kNotOpened;
}
