// The frame against a recording game module: run-state machine with its time
// accounting and the stop button, click accounting, commands and keys,
// suspend/resume around modal loops, activation, the start-up step and its
// failures, results and the way from the new-record dialog on to the table.
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <fstream>

#include "common/scratch_dir.h"
#include "dialogs/high_score.h"
#include "dialogs/new_record.h"
#include "platform/headless/recording_url_opener.h"
#include "platform/qt/url_opener_qt.h"
#include "platform/url_opener.h"
#include "records/mg_name.h"

#include "controls/hover_tip.h"
#include "platform/qt/toolkit_scale.h"
#include "shell/frame_fixture.h"
#include "shell/mg_options_control.h"

namespace {

namespace msg = pq::msg;

using FrameTest = FrameFixture;

struct Transition {
    int from;
    int request;
    int to;
    Calls calls;
};

// Each row starts from a freshly readied frame. Besides the returned and stored state, the bar
// must agree: start is enabled only when stopped, reset and stop only when not stopped, and stop
// is checked only while paused.
TEST_F(FrameTest, RunStateFollowsTheTableAndTheButtonsShowIt)
{
    // Requests that do not fit the current state must leave it as it is and call nothing. These
    // are toggling or stopping a stopped round, and starting one that is already running or
    // paused.
    const Transition table[] = {
        {klRunStopped, klRequestStart, klRunRunning, {"started"}},
        {klRunStopped, klRequestTogglePause, klRunStopped, {}},
        {klRunStopped, klRequestStop, klRunStopped, {}},
        {klRunRunning, klRequestTogglePause, klRunPaused, {"pause 1"}},
        {klRunPaused, klRequestTogglePause, klRunRunning, {"pause 0"}},
        {klRunRunning, klRequestStop, klRunStopped, {"stopped"}},
        {klRunPaused, klRequestStop, klRunStopped, {"stopped"}},
        {klRunRunning, klRequestStart, klRunRunning, {}},
        {klRunPaused, klRequestStart, klRunPaused, {}},
    };
    for (const Transition& t : table) {
        // SCOPED_TRACE tags any failure in this pass with the row's from/request pair, since all
        // rows share one loop body.
        SCOPED_TRACE(testing::Message() << "from " << t.from << " request " << t.request);
        ready();
        // calls is compared whole below, so the rows pass only if readying and entering the
        // starting state leave it empty.
        enterState(t.from);
        // setRunState returns the state it ended in, and that must match what runState() then
        // reports.
        EXPECT_EQ(t.to, frame->setRunState(t.request));
        EXPECT_EQ(t.to, frame->runState());
        EXPECT_EQ(t.calls, calls);
        EXPECT_EQ(t.to == klRunStopped, frame->bar()->button(kCmdStart)->isEnabled());
        EXPECT_EQ(t.to != klRunStopped, frame->bar()->button(kCmdReset)->isEnabled());
        EXPECT_EQ(t.to != klRunStopped, stopEnabled());
        EXPECT_EQ(t.to == klRunPaused, stopChecked());
    }
}

TEST_F(FrameTest, PlayTimeLeavesOutFinishedPausesButCountsTheCurrentOne)
{
    ready();
    // The expectations are relative to the stored total at the start, so they hold whatever the
    // record already carries.
    const uint32_t before = frame->record().info().totalPlayMs;
    frame->setRunState(klRequestStart);
    clock.advance(500);
    // The 500 running milliseconds count live, while the record's stored total is still untouched.
    EXPECT_EQ(before + 500u, frame->livePlayMs());  // what the version dialog shows
    frame->setRunState(klRequestTogglePause);
    clock.advance(300);
    // The second toggle resumes. The 300 ms spent paused are left out, so the live time becomes
    // 500 + 200 = 700.
    frame->setRunState(klRequestTogglePause);
    clock.advance(200);
    // The stored total is brought up to date only when the round stops.
    EXPECT_EQ(before, frame->record().info().totalPlayMs);
    EXPECT_EQ(before + 700u, frame->livePlayMs());
    frame->setRunState(klRequestStop);
    EXPECT_EQ(before + 700u, frame->record().info().totalPlayMs);
    EXPECT_EQ(before + 700u, frame->livePlayMs());

    // Reset while paused: out of the pause first, and the pause counts.
    frame->setRunState(klRequestStart);
    clock.advance(400);
    // The toggle pauses the running round, so the 250 ms that follow are spent paused.
    frame->command(kCmdToggleStop);
    clock.advance(250);
    calls.clear();
    // Resetting a paused round first unpauses it, then stops it. The paused time counts with the
    // running time: 700 + 400 + 250 = 1350.
    frame->command(kCmdReset);
    EXPECT_EQ((Calls{"pause 0", "stopped"}), calls);
    EXPECT_EQ(before + 700u + 650u, frame->record().info().totalPlayMs);
    EXPECT_FALSE(stopChecked());
    EXPECT_FALSE(stopEnabled());
}

TEST_F(FrameTest, ClicksStartAStoppedGameAndCountStraightIntoTheRecord)
{
    ready();
    // A click on a stopped game starts the round before the click itself reaches the module.
    click();
    EXPECT_EQ((Calls{"started", "message 513"}), calls);
    EXPECT_EQ(klRunRunning, frame->runState());
    // The bar shows the round a click started: stop (and so F6) works at once.
    EXPECT_TRUE(stopEnabled());
    frame->command(kCmdToggleStop);
    EXPECT_EQ(klRunPaused, frame->runState());
    // The second toggle resumes, so the messages below go into a running round.
    frame->command(kCmdToggleStop);
    calls.clear();

    // Of these five, the release and the move are not counted. That leaves three, plus the first
    // press: 4.
    for (uint32_t id :
         {msg::LButtonUp, msg::MouseMove, msg::RButtonDown, msg::LButtonDblClk, msg::RButtonDblClk})
        send(id);
    EXPECT_EQ(4u, frame->record().info().totalClicks);  // first press, right, both double clicks

    // While paused, a right click still reaches the module but neither counts nor resumes the
    // round.
    frame->setRunState(klRequestTogglePause);
    calls.clear();
    click(Qt::RightButton);
    EXPECT_EQ(klRunPaused, frame->runState());
    EXPECT_EQ(4u, frame->record().info().totalClicks);
    EXPECT_EQ((Calls{"message 516"}), calls);  // the game still sees it
}

TEST_F(FrameTest, BeforeTheStartUpStepTheViewIgnoresEverythingAndNothingTicks)
{
    // Only make(), without the start-up step: input and paint are dropped, and the frame reports
    // itself uninitialised and not ticking.
    make();
    send(msg::LButtonDown);
    send(msg::Paint);
    EXPECT_EQ(Calls{}, calls);
    EXPECT_FALSE(frame->initialised());
    EXPECT_FALSE(frame->mayTick());
}

TEST_F(FrameTest, PaintForwardsThenTicksWithZero)
{
    ready();
    send(msg::Paint);
    // The paint is forwarded first, then a tick with 0 follows, in that order.
    EXPECT_EQ((Calls{"message 15", "tick 0"}), calls);
}

TEST_F(FrameTest, F6TogglesThePauseWithTheStopButtonAndDoesNothingWhileStopped)
{
    ready();
    // With no round the toggle neither calls the module nor changes the state.
    frame->command(kCmdToggleStop);
    EXPECT_EQ(Calls{}, calls);
    EXPECT_EQ(klRunStopped, frame->runState());

    frame->command(kCmdStart);
    frame->command(kCmdToggleStop);
    EXPECT_EQ(klRunPaused, frame->runState());
    EXPECT_TRUE(stopChecked());
    frame->command(kCmdToggleStop);
    EXPECT_EQ(klRunRunning, frame->runState());
    EXPECT_FALSE(stopChecked());

    // A click on the button itself flips its own check.
    QWidget* stop = frame->stopButton();
    // A press then a release at the button's centre. The release carries no held buttons, as a
    // real one would.
    const QPointF centre(stop->width() / 2.0, stop->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, centre, stop->mapToGlobal(centre), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(stop, &e);
    }
    QApplication::processEvents();  // the click is reported after the release
    EXPECT_EQ(klRunPaused, frame->runState());
    EXPECT_TRUE(stopChecked());
    // withoutPaints drops paint traffic that the synthetic click may cause. Four calls are left:
    // start, pause, resume, and the pause from the button.
    EXPECT_EQ((Calls{"started", "pause 1", "pause 0", "pause 1"}), withoutPaints(calls));
    EXPECT_EQ(frame->view(), QApplication::focusWidget());  // the keys keep working
}

TEST_F(FrameTest, EveryKeyOfTheCommandTableIsBound)
{
    ready();
    std::vector<int> keys;
    // Only the first key of each shortcut's sequence is collected and compared.
    for (QShortcut* s : frame->findChildren<QShortcut*>()) keys.push_back(s->key()[0].key());
    for (const MgCommandEntry& e : kMgCommands) {
        if (e.key == Qt::Key_unknown) continue;
        // A count of 0 means the key is unbound; a count of 2 or more means it is bound twice.
        EXPECT_EQ(1, std::count(keys.begin(), keys.end(), e.key)) << e.label;
    }
}

// The state before the dialog, the calls expected over the whole command, and the state and stop
// check seen from inside the dialog.
struct ModalCase {
    int state;
    Calls calls;
    int stateDuring;
    bool checkedDuring;
};

TEST_F(FrameTest, DialogsSuspendAndResumeTheGameForEachRunState)
{
    // A running round is paused for the dialog and resumed after it. A paused one stays as it is
    // with no calls. A stopped one stays stopped, yet the module still hears pause 1 then pause 0.
    const ModalCase table[] = {
        {klRunRunning, {"pause 1", "pause 0"}, klRunPaused, true},
        {klRunPaused, {}, klRunPaused, true},
        {klRunStopped, {"pause 1", "pause 0"}, klRunStopped, false},
    };
    for (int command : {kCmdHighScores, kCmdVersion}) {
        for (const ModalCase& c : table) {
            SCOPED_TRACE(testing::Message() << "command " << command << " state " << c.state);
            ready();
            enterState(c.state);
            int during = -1;
            bool checked = false;
            bool ticking = true;
            // The runner stands in for the modal loop. It captures by reference, so its samples
            // are read after command() returns.
            frame->setDialogRunner([&](int) {
                during = frame->runState();
                checked = stopChecked();
                ticking = frame->mayTick();
            });
            frame->command(command);
            EXPECT_EQ(c.stateDuring, during);
            EXPECT_EQ(c.checkedDuring, checked);
            // Ticking is off inside every dialog, whatever the run state.
            EXPECT_FALSE(ticking);
            EXPECT_EQ(c.state, frame->runState());
            EXPECT_EQ(c.calls, calls);
        }
    }
}

TEST_F(FrameTest, ADialogOrMenuOpeningTakesDownATipLeftStanding)
{
    ready();
    // The tip window may not exist yet, so it is checked for null before its visibility is read.
    const auto tipShown = [] { return mgHoverTipWindow() && mgHoverTipWindow()->isVisible(); };
    ASSERT_EQ(1, ShowHoverTip(frame->stopButton(), -1, 0));
    // The tip appears only after events are processed. This waits up to 500 rounds of event
    // processing and a 1 ms sleep.
    for (int i = 0; i < 500 && !tipShown(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(tipShown());
    bool shownDuring = true;
    // The runner records whether the tip is still up at the moment the dialog opens.
    frame->setDialogRunner([&](int) { shownDuring = tipShown(); });
    frame->command(kCmdVersion);
    EXPECT_FALSE(shownDuring);
}

// The offscreen screen is 800 x 600: the window fits once, not twice.
TEST_F(FrameTest, AScaleTheScreenHasNoRoomForIsNotTaken)
{
    ready();
    // The width is multiplied by the device pixel ratio, so the check is in device pixels on any
    // scale.
    ASSERT_EQ(800, frame->screen()->geometry().width() * frame->screen()->devicePixelRatio());
    EXPECT_EQ(1, frame->options().largestScale());
    // Scale 2 would make the window 800 x 672, which is taller than 600. So both the toolkit scale
    // and the stored option stay at 1, and the size stays 400 x 336.
    frame->options().setScale(2);
    EXPECT_EQ(1, pq::toolkitScale());
    EXPECT_EQ(1, frame->options().options().scale);
    EXPECT_EQ(QSize(400, 336), frame->size() * frame->devicePixelRatioF());
}

TEST_F(FrameTest, DeactivationPausesARunningGameAndActivationResumesIt)
{
    ready();
    enterState(klRunRunning);
    // Losing activation pauses a running round like a player's pause: stop is checked and ticking
    // stops.
    frame->activationChanged(false);
    EXPECT_EQ(klRunPaused, frame->runState());
    EXPECT_TRUE(stopChecked());
    EXPECT_FALSE(frame->mayTick());
    frame->activationChanged(true);
    EXPECT_EQ(klRunRunning, frame->runState());
    EXPECT_EQ((Calls{"pause 1", "pause 0"}), calls);

    // A game the player paused stays paused both ways.
    enterState(klRunPaused);
    frame->activationChanged(false);
    frame->activationChanged(true);
    EXPECT_EQ(klRunPaused, frame->runState());
    // A round already paused is neither paused nor resumed again, so the module hears nothing.
    EXPECT_EQ(Calls{}, calls);
}

TEST_F(FrameTest, AModalLoopEndingWhileInactiveLeavesTheResumeToTheActivation)
{
    ready();
    enterState(klRunRunning);
    // The frame is deactivated while the modal loop is open, so the dialog's end resumes nothing.
    // Only the later activation does.
    frame->setDialogRunner([&](int) { frame->activationChanged(false); });
    frame->command(kCmdVersion);
    EXPECT_EQ(klRunPaused, frame->runState());
    frame->activationChanged(true);
    EXPECT_EQ(klRunRunning, frame->runState());
}

// A dialog that paused nothing resumes nothing: one opened while another
// program was active (a bar button clicked before the focus came) leaves the
// player's pause standing, even after an earlier dialog paused a round.
TEST_F(FrameTest, ADialogOpenedWhileInactiveLeavesThePlayersPause)
{
    ready();
    enterState(klRunRunning);
    frame->setDialogRunner([](int) {});
    frame->command(kCmdVersion);  // pauses and resumes the round
    // This pause comes after the first dialog has resumed the round, so it is the player's own.
    frame->command(kCmdToggleStop);
    frame->activationChanged(false);
    // Activation arrives inside a dialog that opened while inactive. The player's pause must
    // outlast both the activation and the dialog's end.
    frame->setDialogRunner([&](int) { frame->activationChanged(true); });
    frame->command(kCmdVersion);
    EXPECT_EQ(klRunPaused, frame->runState());
    EXPECT_TRUE(stopChecked());
}

// Whether the module uses a resource pack, what its start returns, the one box text expected, and
// the module calls expected.
struct StartFailure {
    int usesPack;
    int startResult;
    const char* text;
    Calls calls;
};

TEST_F(FrameTest, StartUpFailuresShowOneMessageAndDestroyTheFrame)
{
    // The pack row fails before the module's start is called, so there are no calls. The other two
    // rows reach start and fail by its result, each result with its own text.
    const StartFailure table[] = {
        // The pack's cause follows on a line of its own.
        {1, 0, "リソースが壊れています。\nthe program carries no resource pack 65535", {}},
        {0, 1, "DirectX の初期化に失敗しました。", {"start"}},
        {0, 7, "リソース不足により初期化に失敗しました。", {"start"}},
    };
    for (const StartFailure& f : table) {
        SCOPED_TRACE(f.text);
        calls.clear();
        usesPack = f.usesPack;
        // These set up the recording module before ready() runs the start-up step.
        startResult = f.startResult;
        // The closer is made before ready(), so it records every box that start-up shows.
        BoxCloser boxes;
        ready();
        EXPECT_EQ(std::vector<std::string>{f.text}, boxes.texts);
        EXPECT_TRUE(frame->isHidden());
        EXPECT_FALSE(frame->initialised());
        frame.reset();  // a module that never started is not ended
    }
}

TEST_F(FrameTest, AResultIsHandledAfterTheStepThatReportedItWithTheGamePausedMeanwhile)
{
    ready();
    enterState(klRunRunning);
    // Reporting only queues the result; the module hears nothing until events are processed.
    frame->reportResult("12.34", 8766);
    EXPECT_EQ(Calls{}, calls);
    BoxCloser closer;
    QApplication::processEvents();  // WM_MG_RESULT: the table takes it, the name is asked
    EXPECT_EQ(std::vector<std::string>{"CMgNewRecordDlg"}, closer.dialogs);
    // The game never sees the frame's own message.
    EXPECT_EQ((Calls{"pause 1", "pause 0"}), withoutPaints(calls));
    // The 12.34 result takes the table's top row.
    EXPECT_STREQ("12.34", frame->record().info().scores[0].scoreText);

    // A result that does not make the table asks nothing.
    for (int i = 0; i < 10; ++i) frame->reportResult("1.00", 99999);
    QApplication::processEvents();
    closer.dialogs.clear();
    frame->reportResult("59.99", 1);
    QApplication::processEvents();
    EXPECT_TRUE(closer.dialogs.empty());
}

// The player types a name into the new-record dialog and closes it with
// `button`; a high-score table that opens then is closed and its highlighted
// row kept.
void answerNewRecord(const QString& name, int button, int* highlighted, QObject* guard)
{
    // This polls every 5 ms. The timer is tied to guard, so a pending poll dies with it. It
    // re-arms after every step except closing the table, so a table opened after the name is also
    // handled.
    QTimer::singleShot(5, guard, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* table = qobject_cast<CMgHighScoreDlg*>(modal)) {
            *highlighted = table->highlightRow();
            table->done(kMgIdOk);
            return;
        }
        if (auto* dialog = qobject_cast<CMgNewRecordDlg*>(modal)) {
            // The name goes into the dialog's line edit before the chosen button is clicked.
            dialog->findChild<QLineEdit*>()->setText(name);
            qobject_cast<QAbstractButton*>(dialog->control(button))->click();
        }
        answerNewRecord(name, button, highlighted, guard);
    });
}

TEST_F(FrameTest, OnlyTheHighScoreButtonGoesOnToTheTableWithTheNewRowHighlighted)
{
    // Both buttons keep the typed name in the record. Only ok goes on to the table, so for cancel
    // highlighted keeps its -2 and for ok it becomes 0, the new top row.
    for (const int button : {kMgIdCancel, kMgIdOk}) {
        SCOPED_TRACE(button);
        ready();
        int highlighted = -2;
        // The guard lives for one pass of the loop, which cuts off any poll still pending from
        // this pass.
        QObject guard;
        answerNewRecord(QStringLiteral("Kai"), button, &highlighted, &guard);
        frame->reportResult("12.34", 8766);
        QApplication::processEvents();
        EXPECT_EQ(button == kMgIdOk ? 0 : -2, highlighted);
        EXPECT_EQ("Kai", MgNameToUtf8(frame->record().info().scores[0].name));
    }
}

TEST_F(FrameTest, TheFrameEndsAStartedModuleOnceAndLetsGoOfTheRuntime)
{
    ready();
    // While the frame lives, klHost points at it, seen as its CMgHost.
    EXPECT_EQ(static_cast<CMgHost*>(frame.get()), klHost);
    // destroy succeeds once, refuses the second time, and leaves ticking off.
    EXPECT_TRUE(frame->destroy());
    EXPECT_FALSE(frame->destroy());
    EXPECT_FALSE(frame->mayTick());
    frame.reset();
    // By the time the frame is gone, the module has been ended exactly once and klHost is cleared.
    EXPECT_EQ((Calls{"end"}), calls);
    EXPECT_EQ(nullptr, klHost);
}

TEST_F(FrameTest, ClientAreaIsTheGameAreaUnderA36PixelBar)
{
    ready();
    EXPECT_EQ(QSize(400, 336), frame->size());
    // The 400 x 300 game area starts at y 36, under the bar: 300 + 36 = 336 total height.
    EXPECT_EQ(QRect(0, 36, 400, 300), frame->view()->geometry());
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Adds a scratch folder and a recording opener. TearDown unhooks the opener before the fixture's
// own teardown, because the opener is a member and dies with the test.
class FrameHelpTest : public FrameFixture {
protected:
    void TearDown() override
    {
        pq::setUrlOpener(nullptr);
        FrameFixture::TearDown();
    }
    ScratchDir dir;
    pq::RecordingUrlOpener opener;
};

TEST_F(FrameHelpTest, F9PausesHandsThePageToTheDesktopAndResumes)
{
    // The page is the program path set below with .html added, in the same folder.
    std::ofstream((dir.path() / "porotta.html").string()) << "<html></html>";
    pq::setUrlOpener(&opener);
    ready();
    frame->setProgramPath((dir.path() / "porotta").string());
    enterState(klRunRunning);
    frame->command(kCmdHelp);
    EXPECT_EQ(std::vector<std::string>{"file://" + (dir.path() / "porotta.html").string()},
              opener.opened);
    // The module is paused while the page is handed on and resumed afterwards, so the round ends
    // running.
    EXPECT_EQ((Calls{"pause 1", "pause 0"}), calls);
    EXPECT_EQ(klRunRunning, frame->runState());
}

// The address must survive the desktop opener's strict reading and name the
// very file, whatever the folder is called.
TEST_F(FrameHelpTest, ThePageIsFoundThroughFoldersWithBlanksAndSigns)
{
    pq::setUrlOpener(&opener);
    ready();
    // Blanks, percent signs, hash, question mark, non-ASCII names and a literal %20. Each of these
    // changes meaning if written into a file URL unescaped.
    const char* const folders[] = {"My Games", "100%", "a#b", "why?", "ゲーム フォルダ", "x%20y"};
    for (const char* folder : folders) {
        const fs::path program = dir.path() / folder / "porotta";
        fs::create_directories(program.parent_path());
        std::ofstream((program.parent_path() / "porotta.html").string()) << "<html></html>";
        frame->setProgramPath(program.string());
        opener.opened.clear();
        frame->command(kCmdHelp);
        ASSERT_EQ(1u, opener.opened.size()) << folder;
        // urlFor turns the recorded address into the QUrl the desktop gets. It must be valid and
        // map back to exactly the file written.
        const QUrl handedOn = pq::QtUrlOpener::urlFor(opener.opened[0]);
        EXPECT_TRUE(handedOn.isValid()) << folder << ": " << opener.opened[0];
        EXPECT_EQ((program.parent_path() / "porotta.html").string(),
                  handedOn.toLocalFile().toStdString())
            << folder;
    }
}

TEST_F(FrameHelpTest, APageTheDesktopCannotShowIsSaidInABox)
{
    std::ofstream((dir.path() / "porotta.html").string()) << "<html></html>";
    // The opener refuses here, so the frame shows the box and the round keeps running.
    opener.accept = false;
    pq::setUrlOpener(&opener);
    ready();
    frame->setProgramPath((dir.path() / "porotta").string());
    enterState(klRunRunning);
    BoxCloser boxes;
    frame->command(kCmdHelp);
    EXPECT_EQ(std::vector<std::string>{"ヘルプファイルを開けませんでした。"}, boxes.texts);
    EXPECT_EQ(klRunRunning, frame->runState());
}

TEST_F(FrameHelpTest, AMissingPageIsSaidInABoxAndNothingIsOpened)
{
    // No page is written, so the lookup fails before anything is handed to the opener.
    pq::setUrlOpener(&opener);
    ready();
    frame->setProgramPath((dir.path() / "porotta").string());
    BoxCloser boxes;
    frame->command(kCmdHelp);
    EXPECT_EQ(std::vector<std::string>{"ヘルプファイルが見つかりません。"}, boxes.texts);
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(FrameTest, TheGameHearsWhenTheFrameMoved)
{
    ready();
    frame->move(120, 80);
    QApplication::processEvents();
    ASSERT_FALSE(calls.empty());
    // Only the last call is checked, since other traffic may come before it.
    EXPECT_EQ("message 3", calls.back());
}

}  // namespace
