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
#include <chrono>
#include <cstdio>
#include <utility>

#include "controls/flex_button.h"
#include "controls/hover_tip.h"
#include "controls/ui_picture.h"
#include "dialogs/commands.h"
#include "dialogs/high_score.h"
#include "dialogs/new_record.h"
#include "dialogs/strings.h"
#include "dialogs/transition.h"
#include "dialogs/version.h"
#include "graphics/graphics.h"
#include "platform/qt/frame_extents.h"
#include "platform/qt/message_box.h"
#include "platform/qt/toolkit_scale.h"
#include "platform/url_opener.h"
#include "platform/work_area.h"
#include "records/mg_scores.h"
#include "shell/help.h"
#include "shell/mg_options_control.h"
#include "shell/window_placement.h"

namespace {

// The application icon's resource id.
constexpr int kMgIconId = 128;

// How long the opening waits for the window manager to say how large a frame
// it will draw; one that takes the question answers within milliseconds.
constexpr std::chrono::milliseconds kFrameAnswerLimit(200);

// A null module describes nothing; the window still needs a size.
int sideOr(int side, int fallback) { return side > 0 ? side : fallback; }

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
      options_(new CMgOptionsControl(*this, record_)),
      programPath_(QCoreApplication::applicationFilePath().toStdString())
{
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
    replays_ = std::make_unique<CMgReplayDesk>(description_, record_.info(), view_);
    connect(replays_.get(), &CMgReplayDesk::watchingEnded, this, &CMgFrame::watchingEnded);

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
    if (initialised()) game_->end();
    game_.reset();
    pack_.clear();
    if (klHost == this) klHost = nullptr;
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
    // The scale comes first: no window is made yet, and a first run centres
    // the window in the work area as that scale measures it.
    options_->load();
    options_->applyScale();
    record_.load(pq::workArea().size());
    setWindowTitle(QString::fromStdString(description_.title));
    // The opening ends on the window as it will stand, frame and all. The
    // window manager sizes the frame by the window's fixed size as well.
    layout()->activate();
    expectedFrame_ = pq::expectedFrameMargins(*this, kFrameAnswerLimit).value_or(QMargins());
    placeFrame();
    if (options_->playOpening()) {
        CMgTransitionDlg transition(QRect(pos(), outerSize()));
        transition.run();
    }
    show();
    placeFrame();  // where the window manager's frame differs from what it said
    if (options_->options().fullScreen) enterFullScreen();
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
    const QPoint stored(record_.info().windowX, record_.info().windowY);
    const QPoint at = mgPlaceWindow(QRect(stored, outerSize()), availableAreas());
    if (at != pos() || !isVisible()) move(at);
}

QSize CMgFrame::outerSize() const
{
    if (isVisible()) return sizeHint() + (frameGeometry().size() - geometry().size());
    // The window manager's frame is in device pixels.
    return sizeHint().grownBy(expectedFrame_ / screenRatio());
}

// The start-up step, when the fly-in is over.
void CMgFrame::startUp()
{
    if (stage_ != Stage::Opening || !game_) return;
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
    stage_ = Stage::Active;
    view_->reportPointer();
    replays_->gameStarted();
    emit tickingChanged();
    if (replayOnStart_) {
        std::string error;
        if (!replays_->watch(std::move(*replayOnStart_), error))
            messageBox(error, description_.title, pq::BoxIcon::Error);
        replayOnStart_.reset();
        emit tickingChanged();
    }
}

void CMgFrame::failStartUp(const std::string& text, const std::string& cause)
{
    std::fprintf(stderr, "porotta: %s%s%s\n", text.c_str(), cause.empty() ? "" : " ",
                 cause.c_str());
    messageBox(cause.empty() ? text : text + "\n" + cause, description_.title, pq::BoxIcon::Error);
    destroy();  // unless the player closed the frame meanwhile
    stage_ = Stage::StartUpFailed;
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
    return stage_ == Stage::Active && modalDepth_ == 0 && !QApplication::activeModalWidget() &&
           !replays_->watching();
}

int CMgFrame::runState() { return replays_->watching() ? replays_->runState() : runState_.state(); }

int CMgFrame::setRunState(int request)
{
    if (replays_->watching()) return replays_->setRunState(request);
    const int before = runState_.state();
    const int state = runState_.request(request);
    noteRunStateChange(before);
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
        stop->SetCheck(runState_.state() == klRunPaused);
        stop->setEnabled(!stopped);
    }
}

void CMgFrame::toggleStop()
{
    CFlexButton* stop = stopButton();
    if (!stop || !stop->isEnabled()) return;
    stop->SetCheck(!stop->GetCheck());
    setRunState(klRequestTogglePause);
}

void CMgFrame::reset()
{
    const int before = runState_.state();
    runState_.reset();
    noteRunStateChange(before);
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
    case kCmdVersion:
        runModal([this, id] { runDialog(id); });
        watchChosenRow();
        break;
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
    if (!isClosed() && isVisible() && !QApplication::focusWidget()) view_->setFocus();
}

void CMgFrame::suspendForModal()
{
    // A tip left standing would lie over the menu or dialog that opens.
    HideHoverTip();
    if (stage_ != Stage::Active) return;
    if (runState_.state() == klRunStopped) {
        game_->pause(1);
        hold_ = Hold::IdleDialog;
    } else if (runState_.state() == klRunRunning) {
        hold_ = Hold::Dialog;
        toggleStop();
    } else {
        hold_ = Hold::None;  // the player's pause stays
    }
}

void CMgFrame::resumeAfterModal()
{
    if (hold_ == Hold::Dialog && stage_ != Stage::Active) {
        hold_ = Hold::FocusLoss;  // the focus went while the dialog was up
    } else if (hold_ == Hold::Dialog) {
        hold_ = Hold::None;
        toggleStop();
    } else if (hold_ == Hold::IdleDialog && stage_ == Stage::Active) {
        hold_ = Hold::None;
        game_->pause(0);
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
    if (isClosed() || !isVisible() || isMinimized()) return;
    QTimer::singleShot(0, this, [this] {
        if (!isClosed() && isVisible() && !isMinimized() && !QApplication::activeWindow())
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
    if (!isLive()) return;
    stage_ = activated ? Stage::Active : Stage::Inactive;
    if (activated) {
        if (runState_.state() == klRunPaused && hold_ == Hold::FocusLoss) {
            hold_ = Hold::None;
            setRunState(klRequestTogglePause);
        }
        keepKeysWorking();
    } else if (runState_.state() == klRunRunning) {
        hold_ = Hold::FocusLoss;
        setRunState(klRequestTogglePause);
    }
    emit tickingChanged();
}

void CMgFrame::viewMessage(const pq::Message& m)
{
    if (m.id == WM_MG_RESULT) {
        handleResult();
        return;
    }
    if (!isLive()) return;
    if (replays_->watching()) {
        if (m.id == pq::msg::Paint) game_->message(m);  // the watched picture again
        return;
    }
    // A click may start the game: the bar must show it at once, or the
    // stop button (and F6 with it) stays disabled for the whole round.
    const int before = runState_.state();
    runState_.viewMessage(m.id);
    if (runState_.state() != before) updateButtons();
    game_->message(m);
    if (m.id == pq::msg::Paint) game_->tick(0);
    emit gameNudged();
}

void CMgFrame::reportResult(const char* text, int value)
{
    if (replays_->watching()) {
        replays_->watchedResult(text, value);
        return;
    }
    replays_->resultReported(text, value);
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
        dialog.setRowPlayable([this](int row) { return replays_->rowPlayable(row); });
        if (dialog.exec() == kMgRowActivated) rowToWatch_ = dialog.activatedRow();
    } else if (id == kCmdVersion) {
        MgInfo shown = record_.info();
        shown.totalPlayMs = livePlayMs();
        CMgVersionDlg dialog(shown, description_, this);
        dialog.exec();
    }
}

// A result that makes the table asks for the name; the record takes the
// name and saves itself, then the "ハイスコア" button goes on to the table.
void CMgFrame::handleResult()
{
    if (isClosed()) return;
    const int row = record_.enterResult(resultText_, static_cast<uint32_t>(resultValue_));
    if (row < 0) return;
    replays_->resultEntered(static_cast<uint32_t>(resultValue_));
    runModal([this, row] {
        if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
        CMgNewRecordDlg dialog(record_.info(), row, description_, this);
        const int closedBy = dialog.exec();
        record_.enterName(row, dialog.name());
        if (closedBy == kMgIdOk) showHighScores(row);
    });
}

void CMgFrame::showHighScores(int highlightRow)
{
    CMgHighScoreDlg dialog(record_.info(), description_, highlightRow, this);
    dialog.exec();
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

void CMgFrame::setFullScreenLayout(bool fullScreen)
{
    layout()->setSizeConstraint(fullScreen ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
    if (fullScreen) setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Centred by margins: the bar and the view keep their fixed sizes.
    const QSize room = screen() ? screen()->geometry().size() : size();
    const QSize content = unscaledSize();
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

QSize CMgFrame::unscaledSize() const { return {view_->width(), bar_->height() + view_->height()}; }

QSize CMgFrame::outerDeviceSize(int factor) const
{
    const double ratio = screenRatio();
    const double unit = pq::unscaledPixelRatio(*this);
    const QSize decoration = isVisible() && !isFullScreen()
                                 ? (frameGeometry().size() - geometry().size()) * ratio
                                 : QSize(expectedFrame_.left() + expectedFrame_.right(),
                                         expectedFrame_.top() + expectedFrame_.bottom());
    return unscaledSize() * (unit * factor) + decoration;
}

double CMgFrame::screenRatio() const
{
    return screen() ? screen()->devicePixelRatio() : devicePixelRatioF();
}

// Where no window manager makes it so, the window itself covers the screen.
void CMgFrame::enterFullScreen()
{
    if (screen()) setGeometry(screen()->geometry());
    showFullScreen();
}

void CMgFrame::showScaled(int factor, bool fullScreen)
{
    const bool shown = isVisible();
    // A window shown at a fixed size is one some window managers will not
    // make full screen, nor give back its size after: it is made anew.
    const bool rebuild = factor != pq::toolkitScale() || (shown && fullScreen != isFullScreen());
    if (shown && !isFullScreen()) {
        normalDeviceAt_ = geometry().topLeft() * screenRatio();
        frameDeviceOffset_ = (geometry().topLeft() - pos()) * screenRatio();
    }
    if (rebuild) {
        if (shown) QWidget::hide();  // hidden, it is made anew at the new factor
        pq::setToolkitScale(factor);
    }
    setFullScreenLayout(fullScreen);
    if (!shown) return;  // the first show places it
    if (fullScreen) {
        enterFullScreen();
    } else {
        // The client area's top-left stays where the player saw it, on the
        // screen's pixels, unless the larger window no longer fits there.
        const QPoint offset = frameDeviceOffset_ / screenRatio();
        const QPoint frameAt = mgPlaceWindow(
            QRect(normalDeviceAt_ / screenRatio() - offset, outerSize()), availableAreas());
        if (rebuild) setGeometry(QRect(frameAt + offset, size()));
        showNormal();
    }
    activateWindow();
    view_->setFocus();
}

void CMgFrame::hide() { QWidget::hide(); }

void CMgFrame::messageBox(const std::string& text, const std::string& caption, pq::BoxIcon icon)
{
    ++modalDepth_;
    mgMessageBox(this, text, caption, icon);
    --modalDepth_;
}

// The session as the record keeps it when the program ends: a game still
// going adds its time so far, and the window's restored position.
void CMgFrame::noteSessionEnd()
{
    runState_.settlePlayTime();
    const QPoint at = restoredFramePosition();
    record_.setWindowPosition(at.x(), at.y());
}

void CMgFrame::markClosed() { stage_ = initialised() ? Stage::Closed : Stage::ClosedUnstarted; }

bool CMgFrame::destroy()
{
    if (isClosed()) return false;
    markClosed();
    replays_->stopWatching();
    if (runState_.state() != klRunStopped) replays_->roundStopped();
    if (record_.loaded()) noteSessionEnd();
    QWidget::hide();
    view_->destroy();
    record_.save();
    emit tickingChanged();
    emit frameDestroyed();
    return true;
}

void CMgFrame::endWithoutWindow()
{
    if (isClosed()) return;
    markClosed();
    record_.setInteractive(false);
    if (record_.loaded()) noteSessionEnd();
    record_.save();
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

// Replays: a live round that stops (by the game, a reset, F7) ends its
// recording.
void CMgFrame::noteRunStateChange(int before)
{
    if (before != klRunStopped && runState_.state() == klRunStopped) replays_->roundStopped();
}

// A row chosen in the high-score table is watched once the table is closed
// and the game stands again: a live round is reset first (the replay takes
// the game's scene).
void CMgFrame::watchChosenRow()
{
    const int row = std::exchange(rowToWatch_, -1);
    if (row < 0 || !isLive()) return;
    if (runState_.state() != klRunStopped) reset();
    std::string error;
    if (!replays_->watchRow(row, error)) messageBox(error, description_.title, pq::BoxIcon::Error);
    emit tickingChanged();
}

void CMgFrame::watchingEnded()
{
    updateButtons();
    keepKeysWorking();
    emit tickingChanged();
    emit gameNudged();
}
