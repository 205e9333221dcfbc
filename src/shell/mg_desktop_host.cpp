/*
 * Hosts the game module between the view's messages and the pump's ticks. The constructor reads
 * the module's description, attach hands over the windows and registers the host as klHost, and
 * WM_MG_READY runs startUp, which opens the pack and starts the module. Only after that do
 * viewMessage and pumpTick pass messages and ticks on; a failed start-up or a tick returning 0
 * destroys the main window.
 */
#include "shell/mg_desktop_host.h"

CMgDesktopHost::CMgDesktopHost(std::unique_ptr<CMgGame> game, uint32_t packResourceId)
    : game_(std::move(game)), packResourceId_(packResourceId)
{
    if (game_)
        game_->describe(description_);
    runState_.attach(game_.get());
}

CMgDesktopHost::~CMgDesktopHost()
{
    // A game still running is not stopped here, so its time is not counted.
    if (initialised_)
        game_->end();
    game_.reset();
    pack_.clear();
    // Cleared only while it still names this host, so a host registered later stays in place.
    if (klHost == this)
        klHost = nullptr;
}

void CMgDesktopHost::attach(pq::GameWindow& view, pq::MainWindow& mainWindow)
{
    view_ = &view;
    mainWindow_ = &mainWindow;
    setMainWindow(&mainWindow);
    klHost = this;
}

// The start-up step: unpack the assets, start the module, begin ticking.
void CMgDesktopHost::startUp()
{
    if (initialised_ || closing_ || !game_)
        return;
    if (description_.usesPack && !pack_.open(packResourceId_)) {
        failStartUp("リソースが壊れています。");
        return;
    }
    // 0 means started; 1 and any other value each get their own error box, after which the window
    // is destroyed and initialised_ stays false.
    const int started = game_->start();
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
    // WM_MG_READY and WM_MG_RESULT pass before this check; every other message waits for start-up.
    if (!initialised_ || closing_)
        return;
    runState_.viewMessage(m.id);
    game_->message(m);
    if (m.id == pq::msg::Paint)
        game_->tick(0);
}

void CMgDesktopHost::pumpTick()
{
    // ticking_ keeps a tick that leads back here from ticking again before tick(1) returns.
    if (ticking_ || !tickCheck_.due(description_.tickInterval))
        return;
    if (!initialised_ || !active_ || closing_)
        return;
    ticking_ = true;
    const int result = game_->tick(1);
    ticking_ = false;
    if (result == 0)
        mainWindow_->destroy();
}

void CMgDesktopHost::activationChanged(bool activated)
{
    if (!initialised_)
        return;
    active_ = activated;
    if (activated) {
        // Only a pause this host made on deactivation is undone; a player's pause leaves
        // pausedByDeactivation_ false.
        if (runState() == klRunPaused && pausedByDeactivation_) {
            setRunState(klRequestTogglePause);
            pausedByDeactivation_ = false;
        }
    } else if (runState() == klRunRunning) {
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
    if (initialised_ && runState() != klRunStopped)
        setRunState(klRequestTogglePause);
}

void CMgDesktopHost::commandReset()
{
    if (initialised_)
        runState_.reset();
}

void CMgDesktopHost::commandQuit()
{
    if (mainWindow_)
        mainWindow_->destroy();
}

void CMgDesktopHost::reportResult(const char* text, int value)
{
    resultText_ = text ? text : "";
    resultValue_ = value;
    // The result is handled later, when the posted WM_MG_RESULT comes back through viewMessage,
    // not inside the module's call.
    if (view_)
        view_->postMessage(pq::Message{view_, WM_MG_RESULT, 0, 0});
}
