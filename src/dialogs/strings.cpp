#include "dialogs/strings.h"

#include "dialogs/commands.h"

// Set at build time (PQ_HOMEPAGE_URL, PQ_RANKING_URL); the defaults lie under
// a reserved domain so no real server is contacted until someone sets one.
#ifndef PQ_HOMEPAGE_URL
#error "PQ_HOMEPAGE_URL is set by the build"
#endif
#ifndef PQ_RANKING_URL
#error "PQ_RANKING_URL is set by the build"
#endif

QString mgString(int id)
{
    switch (id) {
    case kStrHomepage: return QStringLiteral(PQ_HOMEPAGE_URL);
    case kStrHomepageTip: return QStringLiteral("モルピコタ ホームページ");
    case kStrSendTip: return QStringLiteral("インターネットランキングに送信する");
    case kStrRankingAddress: return QStringLiteral(PQ_RANKING_URL);
    case kStrNotWebAddress:
        return QStringLiteral("送信先には http:// か https:// で始まるアドレスだけが使えます。");
    case kStrHelpMissing: return QStringLiteral("ヘルプファイルが見つかりません。");
    case kStrHelpNotOpened: return QStringLiteral("ヘルプファイルを開けませんでした。");
    case kStrRecordNotSaved:
        return QStringLiteral(
            "記録を保存できませんでした。前に保存した記録はそのまま残っています。");
    default: break;
    }
    if (const MgCommandEntry* command = mgCommand(id))
        return QString::fromUtf8(command->label.data(),
                                 static_cast<qsizetype>(command->label.size()));
    return {};
}
