/*
 * Drives the game module for the desktop. It keeps the run state (stopped, running or paused), the
 * start and pause ticks, the total play time and the click count. View messages, commands and pump
 * ticks all come in here. Start-up waits for WM_MG_READY. Until it succeeds, only the ready and
 * result messages are handled, and commands, ticks and other messages do nothing. Every change of
 * run state goes through setRunState, which also tells the module.
 */
#include "app/mg_desktop_host.h"

#include "platform/clock.h"

CMgDesktopHost::CMgDesktopHost(std::unique_ptr<CMgGame> game, uint32_t packResourceId)
    : game_(std::move(game)), packResourceId_(packResourceId)
{
    // Without a module the description stays default-constructed.
    if (game_)
        game_->describe(description_);
}

CMgDesktopHost::~CMgDesktopHost()
{
    // A game still running is not stopped here, so its time is not counted.
    if (initialised_)
        game_->end();
    game_.reset();
    pack_.clear();
    // The global is cleared only if it still points at this host.
    if (klHost == this)
        klHost = nullptr;
}

void CMgDesktopHost::attach(pq::GameWindow& view, pq::MainWindow& mainWindow)
{
    view_ = &view;
    mainWindow_ = &mainWindow;
    setMainWindow(&mainWindow);
    // From here the global klHost points at this host; the destructor clears it.
    klHost = this;
}

// The start-up step: unpack the assets, start the module, begin ticking.
void CMgDesktopHost::startUp()
{
    // A repeated ready message after success, or one while closing, does nothing.
    if (initialised_ || closing_ || !game_)
        return;
    // The pack is opened only when the description asks for one.
    if (description_.usesPack && !pack_.open(packResourceId_)) {
        failStartUp("リソースが壊れています。");
        return;
    }
    const int started = game_->start();
    // start() returning 1 gets its own message; any other nonzero value gets a second message, and
    // 0 is success.
    if (started == 1) {
        failStartUp("DirectX の初期化に失敗しました。");
        return;
    }
    if (started != 0) {
        failStartUp("リソース不足により初期化に失敗しました。");
        return;
    }
    active_ = true;
    initialised_ = true;
}

void CMgDesktopHost::failStartUp(const char* text)
{
    mainWindow_->messageBox(text, description_.title, pq::BoxIcon::Error);
    mainWindow_->destroy();
}

void CMgDesktopHost::viewMessage(const pq::Message& m)
{
    if (m.id == WM_MG_READY) {
        startUp();
        return;
    }
    if (m.id == WM_MG_RESULT) {
        if (onResult_)
            onResult_(resultText_);
        return;
    }
    // Until start-up succeeds, or once closing, the module sees no messages.
    if (!initialised_ || closing_)
        return;
    // Counting comes first, so a click on a stopped game already asks for the start before the
    // module handles it.
    countClick(m.id);
    game_->message(m);
    if (m.id == pq::msg::Paint)
        game_->tick(0);
}

// Left and right count alike; a double click counts once more. A click on a
// stopped game starts it and is its first click; one on a paused game is lost.
void CMgDesktopHost::countClick(uint32_t id)
{
    namespace msg = pq::msg;
    if (id != msg::LButtonDown && id != msg::LButtonDblClk && id != msg::RButtonDown &&
        id != msg::RButtonDblClk)
        return;
    // On a stopped game one click starts it and counts as 1; on a paused one it does not count.
    if (runState_ == klRunStopped) {
        setRunState(klRequestStart);
        ++totalClicks_;
    } else if (runState_ == klRunRunning) {
        ++totalClicks_;
    }
}

void CMgDesktopHost::pumpTick()
{
    // ticking_ drops a tick that arrives while the module's tick(1) is still running.
    if (ticking_ || !tickCheck_.due(description_.tickInterval))
        return;
    if (!initialised_ || !active_ || closing_)
        return;
    ticking_ = true;
    const int result = game_->tick(1);
    ticking_ = false;
    // A tick returning 0 ends the run by destroying the main window.
    if (result == 0)
        mainWindow_->destroy();
}

void CMgDesktopHost::activationChanged(bool activated)
{
    if (!initialised_)
        return;
    active_ = activated;
    if (activated) {
        // Only a pause made by deactivation is undone, so a game paused with F6 stays paused when
        // the window comes back.
        if (runState_ == klRunPaused && pausedByDeactivation_) {
            setRunState(klRequestTogglePause);
            pausedByDeactivation_ = false;
        }
    } else if (runState_ == klRunRunning) {
        setRunState(klRequestTogglePause);
        pausedByDeactivation_ = true;
    }
}

void CMgDesktopHost::commandStart()
{
    if (initialised_)
        setRunState(klRequestStart);
}

void CMgDesktopHost::commandTogglePause()
{
    // On a stopped game the pause key does nothing.
    if (initialised_ && runState_ != klRunStopped)
        setRunState(klRequestTogglePause);
}

void CMgDesktopHost::commandReset()
{
    if (!initialised_)
        return;
    // The module is unpaused first because the stop branch of setRunState does not unpause it.
    if (runState_ == klRunPaused)
        game_->pause(0);
    setRunState(klRequestStop);
}

void CMgDesktopHost::commandQuit()
{
    if (mainWindow_)
        mainWindow_->destroy();
}

int CMgDesktopHost::setRunState(int request)
{
    if (!game_)
        return runState_;
    const uint32_t now = pq::clock().tickCount();
    if (request == klRequestStart && runState_ == klRunStopped) {
        runState_ = klRunRunning;
        startTick_ = now;
        game_->started();
    } else if (request == klRequestTogglePause && runState_ == klRunRunning) {
        runState_ = klRunPaused;
        pauseTick_ = now;
        game_->pause(1);
    } else if (request == klRequestTogglePause && runState_ == klRunPaused) {
        runState_ = klRunRunning;
        // Moving the start forward by the pause keeps paused time out of the play time. Started at
        // 1000, paused at 5000 and resumed at 8000, the start becomes 4000, so a stop at 10000
        // adds 6000 ms.
        startTick_ += now - pauseTick_;
        game_->pause(0);
    } else if (request == klRequestStop && runState_ != klRunStopped) {
        runState_ = klRunStopped;
        totalPlayMs_ += now - startTick_;
        game_->stopped();
    }
    return runState_;
}

void CMgDesktopHost::reportResult(const char* text, int value)
{
    // A null text is kept as an empty string.
    resultText_ = text ? text : "";
    resultValue_ = value;
    // Posting delivers the result through the view's queue, outside the module's call. viewMessage
    // handles it even before start-up succeeds.
    if (view_)
        view_->postMessage(pq::Message{view_, WM_MG_RESULT, 0, 0});
}
