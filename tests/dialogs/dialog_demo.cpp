// Opens one dialog with a sample record, for looking at by hand (not
// installed, not a test):
//   dialog_demo highscore|newrecord|rankpath|version [--highlight ROW]
//               [--shot FILE.png] [--after MS]
// With --shot the screen is saved once the dialog has been up for MS
// milliseconds (default 1000) and the program ends.
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "dialogs/high_score.h"
#include "dialogs/new_record.h"
#include "dialogs/rank_path.h"
#include "dialogs/version.h"
#include "records/records.h"
#include "sample_game.h"

namespace {

// Builds a record with fixed stamps and `rows` scores whose names mix kana, kanji, half-width
// katakana, Latin and a run of wide letters.
MgInfo sampleRecord(int rows)
{
    MgInfo record{};
    record.stampTick = 123456;
    record.stampTime = 1700000000;
    record.totalClicks = 4321;
    record.totalPlayMs = 3661999;
    MgNameFromUtf8("ぽろった", record.playerName);
    const char* names[] = {"ぽろった",         "もるぴこた", "Taro",     "あいうえおかきく",
                           "WWWWWWWWWWWWWWWW", "ﾎﾟﾛｯﾀ",      "山田太郎", "すずき",
                           "Hanako",           "最後の人"};
    for (int i = 0; i < rows; ++i) {
        // Times start at 9870 ms and grow by 1234 per row, so row 0 reads "9.87" and row 1, at
        // 11104 ms, reads "11.10".
        const unsigned ms = 9870 + 1234u * unsigned(i);
        char text[16];
        std::snprintf(text, sizeof text, "%u.%02u", ms / 1000, ms % 1000 / 10);
        // The key is the bitwise complement of the time, so a faster time gives the larger key.
        MgInsertScore(record, text, ~ms);
        MgNameFromUtf8(names[i], record.scores[i].name);
    }
    return record;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::string which = argc > 1 ? argv[1] : "highscore";
    int highlight = -1;
    int rows = 10;
    QString shot;
    int afterMs = 1000;
    // Options are read in pairs from argv[2]; unknown names are skipped, and a last option with no
    // value after it is ignored.
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--highlight"))
            highlight = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--rows"))
            rows = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--shot"))
            shot = QString::fromLocal8Bit(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--after"))
            afterMs = std::atoi(argv[i + 1]);
    }
    const GameDescription description = testDescription();
    MgInfo record = sampleRecord(rows);

    std::unique_ptr<QDialog> dialog;
    if (which == "highscore")
        dialog = std::make_unique<CMgHighScoreDlg>(record, description, highlight);
    else if (which == "newrecord")
        dialog = std::make_unique<CMgNewRecordDlg>(record, MgInsertScore(record, "12.34", ~12340u),
                                                   description);
    else if (which == "rankpath")
        dialog = std::make_unique<CMgRankPathDlg>();
    else if (which == "version")
        dialog = std::make_unique<CMgVersionDlg>(record, description);
    // An unknown dialog name prints the usage line and ends with status 2.
    if (!dialog) {
        std::fprintf(stderr,
                     "usage: dialog_demo highscore|newrecord|rankpath|version [--highlight "
                     "ROW] [--rows N] [--shot FILE] [--after MS]\n");
        return 2;
    }
    if (!shot.isEmpty()) {
        QTimer::singleShot(afterMs, [&] {
            // The grab takes the dialog's frame plus 8 pixels on each side, then done(0) ends exec
            // so the program returns 0.
            const QRect area = dialog->frameGeometry().adjusted(-8, -8, 8, 8);
            QGuiApplication::primaryScreen()
                ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                .save(shot, "PNG");
            dialog->done(0);
        });
    }
    dialog->exec();
    return 0;
}
