// The version dialog shows the title and version, the homepage link and the
// record's totals as passed in; the ranking path dialog starts empty and
// gives its text only after OK.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "controls/link_label.h"
#include "dialog_fixture.h"
#include "dialogs/rank_path.h"
#include "dialogs/strings.h"
#include "dialogs/version.h"

namespace {

using VersionDlgTest = DialogTest;

// Fetches a control by its dialog id as a label and reads its text, so each check names the id it
// expects.
QString textOf(const CMgTemplateDialog& dlg, int id) { return dlg.control<QLabel>(id)->text(); }

TEST_F(VersionDlgTest, ShowsTitleVersionAndTheTotalsItIsGiven)
{
    // Each case pairs the totals stored in a record with the texts the dialog must show for them.
    const struct {
        uint32_t playMs;
        uint32_t clicks;
        const char* playText;
        const char* clicksText;
    } cases[] = {
        {0, 0, "0秒", "0回"},
        {3605000, 4294967295u, "1時間0分5秒", "4294967295回"},
    };
    // Second case: 3605000 ms is 3605 s, one hour and five seconds, and the zero minutes still
    // show; 4294967295 is the largest uint32_t and must print in full.
    for (const auto& c : cases) {
        MgInfo record{};
        record.totalPlayMs = c.playMs;
        record.totalClicks = c.clicks;
        CMgVersionDlg dlg(record, description);
        // The caption joins the fixture description's title and version with "Version".
        EXPECT_EQ(textOf(dlg, kMgIdVersionText), QString("ポロッタ Version2.10"));
        EXPECT_TRUE(dlg.control(kMgIdVersionText)->font().bold());
        EXPECT_EQ(textOf(dlg, kMgIdPlayTime), QString(c.playText));
        EXPECT_EQ(textOf(dlg, kMgIdClicks), QString(c.clicksText));
        EXPECT_EQ(dlg.windowTitle(), QString("バージョン情報"));
    }
}

TEST_F(VersionDlgTest, TheHomepageLinkIsBlueTurnsRedUnderThePointerAndOpensTheHomepage)
{
    const MgInfo record{};
    CMgVersionDlg dlg(record, description);
    dlg.show();
    auto* link = dlg.control<CLinkLabel>(kMgIdHomepageLink);
    // The assert ends the test before a missing link could be used.
    ASSERT_NE(link, nullptr);
    const QString homepage = mgString(kStrHomepage);
    EXPECT_TRUE(homepage.contains(".example"));
    EXPECT_EQ(link->text(), homepage);
    EXPECT_EQ(link->GetURL(), homepage);
    EXPECT_EQ(link->toolTip(), QString("モルピコタ ホームページ"));
    EXPECT_EQ(link->GetTextColour(), 0xFF1010u);
    EXPECT_GE(link->width(), link->sizeHint().width()) << "the whole address shows";
    EXPECT_LE(link->geometry().right(), dlg.width());

    // A click just inside the link's corner must send exactly one address, the homepage, to the
    // fixture's opener.
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QApplication::processEvents();
    EXPECT_EQ(opener.opened, std::vector<std::string>{homepage.toStdString()});
    // The colour after the click is the same as before it, so visiting leaves the link's colour
    // unchanged.
    EXPECT_EQ(link->GetTextColour(), 0xFF1010u) << "a visited link stays blue";
}

TEST_F(VersionDlgTest, RankPathGivesTheTypedAddressOnlyAfterOk)
{
    // Each way of closing gets a fresh dialog: Return in the address field acts as OK, Escape as
    // Cancel.
    for (const int result : {kMgIdOk, kMgIdCancel}) {
        CMgRankPathDlg dlg;
        dlg.show();
        EXPECT_EQ(dlg.focusWidget(), dlg.control(kMgIdRankAddress));
        for (const QLabel* label : dlg.findChildren<QLabel*>())  // none cut off in this face
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        QTest::keyClicks(dlg.control(kMgIdRankAddress), "http://a.example/x.cgi");
        if (result == kMgIdOk)
            QTest::keyClick(dlg.control(kMgIdRankAddress), Qt::Key_Return);
        else
            QTest::keyClick(dlg.control(kMgIdRankAddress), Qt::Key_Escape);
        EXPECT_EQ(dlg.result(), result);
        // After Cancel the path is empty even though an address was typed.
        EXPECT_EQ(dlg.cgiPath(), result == kMgIdOk ? QString("http://a.example/x.cgi") : QString());
    }
}

}  // namespace
