// Ctrl+J at the Send click on a real X server: the keys are asked of the
// server, so keys held since before the high-score dialog opened count, and
// so do keys pressed while another program had the focus. Skipped when Xvfb
// or xdotool is not installed.
#include <gtest/gtest.h>

#include <memory>

#include "common/processes.h"
#include "common/virtual_display.h"
#include "dialog_fixture.h"
#include "dialogs/held_keys.h"
#include "dialogs/high_score.h"
#include "dialogs/rank_path.h"
#include "dialogs/ranking.h"
#include "dialogs/strings.h"

namespace {

std::unique_ptr<VirtualDisplay> g_display;

class HeldKeysX11Test : public DialogTest {
protected:
    // The toolkit must meet the server before any fixture makes it.
    static void SetUpTestSuite()
    {
        if (!onPath("Xvfb") || !onPath("xdotool")) return;
        g_display = std::make_unique<VirtualDisplay>();
        ::setenv("DISPLAY", g_display->name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ensureQtApp();
    }
    // The application lets go of the server before the server ends.
    static void TearDownTestSuite()
    {
        delete QApplication::instance();
        g_display.reset();
    }
    void SetUp() override
    {
        if (!g_display) GTEST_SKIP() << "Xvfb and xdotool are needed for a real keyboard";
        ASSERT_FALSE(g_display->name().empty()) << "Xvfb did not start";
        ASSERT_EQ(QStringLiteral("xcb"), QGuiApplication::platformName());
    }
    void TearDown() override
    {
        if (g_display) xdotool({"keyup", "ctrl+j"});
    }

    static int xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        const pid_t pid = spawn(args, {"DISPLAY=" + g_display->name()});
        return pid > 0 ? waitExit(pid, std::chrono::milliseconds(10000)) : -1;
    }

    MgInfo record = recordWithRows(2);
};

TEST_F(HeldKeysX11Test, AKeyHeldBeforeTheQuestionIsSeenAndItsReleaseToo)
{
    ASSERT_EQ(0, xdotool({"keydown", "j"}));
    const CMgHeldKeys keys;
    EXPECT_TRUE(keys.isHeld(Qt::Key_J));
    EXPECT_FALSE(keys.isHeld(Qt::Key_K));
    ASSERT_EQ(0, xdotool({"keyup", "j"}));
    EXPECT_FALSE(keys.isHeld(Qt::Key_J));
}

TEST_F(HeldKeysX11Test, CtrlJHeldBeforeTheDialogOpenedAsksForAnAddress)
{
    ASSERT_EQ(0, xdotool({"keydown", "ctrl+j"}));
    CMgHighScoreDlg dlg(record, description, -1);
    dlg.show();
    bool asked = false;
    onNextModal<CMgRankPathDlg>([&](CMgRankPathDlg* path) {
        asked = true;
        path->done(kMgIdCancel);
    });
    dlg.sendBestScore();
    EXPECT_TRUE(asked);

    ASSERT_EQ(0, xdotool({"keyup", "ctrl+j"}));
    opener.opened.clear();
    dlg.sendBestScore();  // a modal question now would never be answered
    const std::string defaultAddress =
        mgRankingAddress(mgString(kStrRankingAddress).toStdString(), "PQ210", record);
    EXPECT_EQ(std::vector<std::string>{defaultAddress}, opener.opened);
}

}  // namespace
