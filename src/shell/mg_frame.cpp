#include "shell/mg_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "controls/flex_button.h"
#include "controls/ui_picture.h"
#include "dialogs/commands.h"
#include "dialogs/high_score.h"
#include "dialogs/new_record.h"
#include "dialogs/strings.h"
#include "dialogs/transition.h"
#include "dialogs/version.h"
#include "graphics/graphics.h"
#include "platform/url_opener.h"
#include "platform/work_area.h"
#include "records/mg_scores.h"
#include "shell/help.h"
#include "shell/message_box.h"
#include "shell/mg_options_control.h"
#include "shell/quit_on_signal.h"
#include "shell/window_placement.h"

namespace {

// The application icon's resource id.
constexpr int kMgIconId = 128;

// A null module describes nothing; the window still needs a size.
int sideOr(int side, int fallback) { return side > 0 ? side : fallback; }

bool isButtonDown(uint32_t id)
{
    namespace msg = pq::msg;
    return id == msg::LButtonDown || id == msg::LButtonDblClk || id == msg::RButtonDown ||
           id == msg::RButtonDblClk;
}

QList<QRect> availableAreas()
{
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) areas.append(screen->availableGeometry());
    return areas;
}

GameDescription describe(CMgGame* game)
{
    GameDescription d;
    if (game) game->describe(d);
    return d;
}

}  // namespace

CMgFrame::CMgFrame(std::unique_ptr<CMgGame> game, uint32_t packResourceId)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      game_(std::move(game)),
      description_(describe(game_.get())),
      packResourceId_(packResourceId),
      record_(description_.title, description_.productCode),
      view_(new CMgView(sideOr(description_.width, klAreaWidth),
                        sideOr(description_.height, klAreaHeight), this)),
      bar_(new CMgButtonBar(this)),
      options_(new CMgOptionsControl(*this)),
      programPath_(QCoreApplication::applicationFilePath().toStdString())
{
    pq::setWorkArea(&workArea_);
    runState_.attach(game_.get());
    runState_.countInto(record_.info().totalClicks, record_.info().totalPlayMs);
    setMainWindow(this);
    klHost = this;

    bar_->setFixedSize(view_->width(), CMgButtonBar::kHeight);
    setWindowIcon(mgUiIcon(kMgIconId));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(bar_);
    layout->addWidget(view_);
    setFocusProxy(view_);

    view_->setMessageHandler([this](const pq::Message& m) { viewMessage(m); });
    connect(bar_, &CMgButtonBar::command, this, &CMgFrame::command);
    connect(bar_, &CMgButtonBar::ready, this, &CMgFrame::startUp, Qt::QueuedConnection);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState s) { activationChanged(s == Qt::ApplicationActive); });
    updateButtons();
}

CMgFrame::~CMgFrame()
{
    // A game still running is not stopped here: destroy() counted its time.
    if (initialised_) game_->end();
    game_.reset();
    pack_.clear();
    if (klHost == this) klHost = nullptr;
    if (&pq::workArea() == &workArea_) pq::setWorkArea(nullptr);
}

CFlexButton* CMgFrame::stopButton() const { return bar_->button(kCmdStop); }

QPoint CMgFrame::restoredFramePosition() const
{
    // The toolkit keeps the normal geometry of the client area; the frame's
    // own offset is taken off it.
    const QPoint frameOffset = geometry().topLeft() - pos();
    return normalGeometry().topLeft() - frameOffset;
}

bool CMgFrame::showFrame()
{
    if (!game_) return false;
    record_.load(pq::workArea().size());
    options_->load();
    placeFrame();
    setWindowTitle(QString::fromStdString(description_.title));
    if (options_->playOpening()) {
        CMgTransitionDlg transition(
            QRect(pos(), sizeHint() + (frameGeometry().size() - geometry().size())));
        transition.run();
    }
    show();
    placeFrame();  // the decorations' size is only known now
    options_->applyFullScreen();
    repaint();
    activateWindow();
    view_->setFocus();
    if (options_->playOpening())
        bar_->startFlyIn(this, view_->geometry());
    else
        bar_->skipFlyIn(this);
    return true;
}

// At the record's position unless the whole frame would not fit on a screen.
void CMgFrame::placeFrame()
{
    const QSize outer = sizeHint() + (frameGeometry().size() - geometry().size());
    const QPoint stored(record_.info().windowX, record_.info().windowY);
    const QPoint at = mgPlaceWindow(QRect(stored, outer), availableAreas());
    if (at != pos() || !isVisible()) move(at);
}

// The start-up step, when the fly-in is over.
void CMgFrame::startUp()
{
    if (initialised_ || destroyed_ || !game_) return;
    repaint();
    if (description_.usesPack && !pack_.open(packResourceId_)) {
        // The cause (often the temporary folder, not the installation) goes
        // on a line of its own.
        failStartUp("リソースが壊れています。", pack_.lastError());
        return;
    }
    const int started = game_->start();
    if (started != 0) {
        failStartUp(started == 1 ? "DirectX の初期化に失敗しました。"
                                 : "リソース不足により初期化に失敗しました。");
        return;
    }
    view_->setFocus();
    installKeys();
    options_->installKeys();
    active_ = true;
    initialised_ = true;
    view_->reportPointer();
    emit tickingChanged();
}

void CMgFrame::failStartUp(const std::string& text, const std::string& cause)
{
    startUpFailed_ = true;
    std::fprintf(stderr, "porotta: %s%s%s\n", text.c_str(), cause.empty() ? "" : " ",
                 cause.c_str());
    messageBox(cause.empty() ? text : text + "\n" + cause, description_.title, pq::BoxIcon::Error);
    destroy();
}

// The keys act whenever the frame is the active window, whichever of its
// widgets has the focus.
void CMgFrame::installKeys()
{
    for (const MgCommandEntry& entry : kMgCommands) {
        if (entry.key == Qt::Key_unknown) continue;
        auto* shortcut = new QShortcut(QKeySequence(entry.key), this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);  // a held F6 must not flicker the pause
        connect(shortcut, &QShortcut::activated, this, [this, id = entry.id] { command(id); });
    }
}

bool CMgFrame::mayTick() const
{
    return initialised_ && active_ && !destroyed_ && modalDepth_ == 0 &&
           !QApplication::activeModalWidget();
}

int CMgFrame::setRunState(int request)
{
    const int state = runState_.request(request);
    updateButtons();
    emit gameNudged();
    return state;
}

void CMgFrame::updateButtons()
{
    const bool stopped = runState_.state() == klRunStopped;
    if (CFlexButton* start = bar_->button(kCmdStart)) start->setEnabled(stopped);
    if (CFlexButton* reset = bar_->button(kCmdReset)) reset->setEnabled(!stopped);
    if (CFlexButton* stop = stopButton()) {
        stop->setChecked(runState_.state() == klRunPaused);
        stop->setEnabled(!stopped);
    }
}

void CMgFrame::toggleStop()
{
    CFlexButton* stop = stopButton();
    if (!stop || !stop->isEnabled()) return;
    stop->setChecked(!stop->isChecked());
    setRunState(klRequestTogglePause);
}

void CMgFrame::reset()
{
    runState_.reset();
    updateButtons();
    emit gameNudged();
}

void CMgFrame::command(int id)
{
    switch (id) {
    case kCmdStart: setRunState(klRequestStart); break;
    case kCmdStop: setRunState(klRequestTogglePause); break;
    case kCmdToggleStop: toggleStop(); break;
    case kCmdReset: reset(); break;
    case kCmdHighScores:
    case kCmdVersion: runModal([this, id] { runDialog(id); }); break;
    case kCmdExit: destroy(); break;
    case kCmdHelp: openHelp(); break;
    default: break;
    }
    keepKeysWorking();
}

// A bar button keeps no focus and a closed dialog leaves none: the view
// takes it back whenever no widget of the program holds it.
void CMgFrame::keepKeysWorking()
{
    if (!destroyed_ && isVisible() && !QApplication::focusWidget()) view_->setFocus();
}

void CMgFrame::suspendForModal()
{
    if (!active_) return;
    if (runState_.state() == klRunStopped) {
        game_->pause(1);
        pausedForModal_ = false;
        idleSuspended_ = true;
        return;
    }
    pausedForModal_ = runState_.state() == klRunRunning;
    if (pausedForModal_) toggleStop();
}

void CMgFrame::resumeAfterModal()
{
    if (active_) {
        if (pausedForModal_) {
            toggleStop();
        } else if (idleSuspended_) {
            game_->pause(0);
            idleSuspended_ = false;
        }
    } else if (pausedForModal_) {
        pausedForModal_ = false;
        pausedByDeactivation_ = true;
    }
    keepKeysWorking();
    takeBackActivation();
    emit tickingChanged();
}

// A closed dialog hands the activation back to the window it belongs to.
// Window managers do that for their own; without one (a bare X server, a
// kiosk) nobody would, and the frame would neither tick nor take keys.
void CMgFrame::takeBackActivation()
{
    if (destroyed_ || !isVisible() || isMinimized()) return;
    QTimer::singleShot(0, this, [this] {
        if (!destroyed_ && isVisible() && !isMinimized() && !QApplication::activeWindow())
            activateWindow();
    });
}

void CMgFrame::runModal(const std::function<void()>& body)
{
    suspendForModal();
    ++modalDepth_;
    body();
    --modalDepth_;
    resumeAfterModal();
}

void CMgFrame::activationChanged(bool activated)
{
    if (!initialised_ || destroyed_) return;
    active_ = activated;
    if (activated) {
        if (runState_.state() == klRunPaused && pausedByDeactivation_) {
            setRunState(klRequestTogglePause);
            pausedByDeactivation_ = false;
        }
        keepKeysWorking();
    } else if (runState_.state() == klRunRunning) {
        setRunState(klRequestTogglePause);
        pausedByDeactivation_ = true;
    }
    emit tickingChanged();
}

void CMgFrame::viewMessage(const pq::Message& m)
{
    if (m.id == WM_MG_RESULT) {
        handleResult();
        return;
    }
    if (!initialised_ || destroyed_) return;
    if (isButtonDown(m.id)) {
        // A click may start the game: the bar must show it at once, or the
        // stop button (and F6 with it) stays disabled for the whole round.
        const int before = runState_.state();
        runState_.viewMessage(m.id);
        if (runState_.state() != before) updateButtons();
    }
    game_->message(m);
    if (m.id == pq::msg::Paint) game_->tick(0);
    emit gameNudged();
}

void CMgFrame::reportResult(const char* text, int value)
{
    resultText_ = text ? text : "";
    resultValue_ = value;
    view_->postMessage(pq::Message{view_, WM_MG_RESULT, 0, 0});
}

uint32_t CMgFrame::livePlayMs() const
{
    return record_.info().totalPlayMs + runState_.currentGameMs();
}

void CMgFrame::runDialog(int id)
{
    if (dialogRunner_) {
        dialogRunner_(id);
    } else if (id == kCmdHighScores) {
        CMgHighScoreDlg dialog(record_.info(), description_, -1, this);
        dialog.exec();
    } else if (id == kCmdVersion) {
        MgInfo shown = record_.info();
        shown.totalPlayMs = livePlayMs();
        CMgVersionDlg dialog(shown, description_, this);
        dialog.exec();
    }
}

// A result that makes the table asks for the name; the record is saved as
// soon as the name is in it, so a crash after a good round loses nothing.
void CMgFrame::handleResult()
{
    if (destroyed_ || !record_.loaded()) return;
    const int row = MgInsertScore(record_.info(), resultText_, static_cast<uint32_t>(resultValue_));
    if (row < 0) return;
    suspendForModal();
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    ++modalDepth_;
    {
        CMgNewRecordDlg dialog(record_.info(), row, description_, this);
        connect(&dialog, &CMgNewRecordDlg::nameStored, this, &CMgFrame::saveRecord);
        dialog.showNewRecord();
    }
    --modalDepth_;
    resumeAfterModal();
}

void CMgFrame::openHelp()
{
    runModal([this] {
        if (programPath_.empty()) return;
        const std::string path = mgFindHelpFile(programPath_);
        if (path.empty()) {
            messageBox(mgString(kStrHelpMissing).toStdString(), description_.title,
                       pq::BoxIcon::Error);
            return;
        }
        // Encoded in full: the opener reads the address strictly, and a blank,
        // '#' or '?' in a folder's name would otherwise be refused or cut it.
        const QUrl page = QUrl::fromLocalFile(QString::fromStdString(path));
        if (pq::urlOpener().open(page.toString(QUrl::FullyEncoded).toStdString())) return;
        QApplication::beep();
        messageBox(mgString(kStrHelpNotOpened).toStdString(), description_.title,
                   pq::BoxIcon::Error);
    });
}

void CMgFrame::holdButton(bool down)
{
    const pq::Point at = view_->cursorPos();
    const pq::Point origin = view_->clientOrigin();
    const intptr_t place = pq::packPoint(at.x - origin.x, at.y - origin.y);
    viewMessage(pq::Message{view_, down ? pq::msg::LButtonDown : pq::msg::LButtonUp, 0, place});
}

void CMgFrame::clearHighScores()
{
    if (!record_.loaded()) return;
    MgClearScores(record_.info());
    saveRecord();
}

void CMgFrame::setFullScreenLayout(bool fullScreen)
{
    layout()->setSizeConstraint(fullScreen ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
    // Centred by margins: the bar and the view keep their fixed sizes.
    const QSize room = screen() ? screen()->geometry().size() : size();
    const QSize content = layout()->sizeHint();
    const int sideMargin = fullScreen ? std::max(0, (room.width() - content.width()) / 2) : 0;
    const int topMargin = fullScreen ? std::max(0, (room.height() - content.height()) / 2) : 0;
    layout()->setContentsMargins(sideMargin, topMargin, sideMargin, topMargin);
    setAutoFillBackground(fullScreen);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    if (fullScreen)
        setPalette(colours);
    else
        setPalette(QPalette());
}

void CMgFrame::hide() { QWidget::hide(); }

void CMgFrame::messageBox(const std::string& text, const std::string& caption, pq::BoxIcon icon)
{
    ++modalDepth_;
    mgMessageBox(this, text, caption, icon);
    --modalDepth_;
}

// Said once a run: the player needs to hear it, not at every later try. A
// quit that a stop signal asked for (a logout, a service manager) must end
// without waiting for anybody to close a box: stderr only.
void CMgFrame::saveRecord()
{
    recordSaveFailed_ = !record_.save();
    if (!recordSaveFailed_ || saveFailureTold_) return;
    saveFailureTold_ = true;
    std::fprintf(stderr,
                 "porotta: can't save the player record (%s); the one stored before is kept\n",
                 record_.saveError().c_str());
    if (interactive_ && !pqStopSignalArrived())
        mgMessageBox(nullptr, mgString(kStrRecordNotSaved).toStdString(), description_.title,
                     pq::BoxIcon::Error);
}

// The session as the record keeps it when the program ends: a game still
// going adds its time so far, and the window's restored position.
void CMgFrame::noteSessionEnd()
{
    runState_.settlePlayTime();
    const QPoint at = restoredFramePosition();
    record_.setWindowPosition(at.x(), at.y());
}

bool CMgFrame::destroy()
{
    if (destroyed_) return false;
    destroyed_ = true;
    if (record_.loaded()) noteSessionEnd();
    QWidget::hide();
    view_->destroy();
    if (record_.loaded()) saveRecord();
    emit tickingChanged();
    emit frameDestroyed();
    return true;
}

void CMgFrame::endWithoutWindow()
{
    if (destroyed_) return;
    destroyed_ = true;
    interactive_ = false;
    if (record_.loaded()) {
        noteSessionEnd();
        saveRecord();
    }
    pack_.clear();
}

void CMgFrame::closeEvent(QCloseEvent* e)
{
    destroy();
    e->accept();
}

void CMgFrame::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    view_->notifyMoved();
}
