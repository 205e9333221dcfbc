/*
 * Records the live game's rounds and plays stored replays back in the view. It installs its own
 * clock in place of the previous one, and a recorder that hands each finished round to
 * roundRecorded(). A round is kept only once its result has also entered the table with the same
 * value. Watching swaps the recorder for a player, which runs recorded passes on a single-shot
 * timer as their times come. Watching ends after a hold on the last picture, or on any key or
 * mouse press caught by an application-wide filter.
 */
#include "shell/mg_replay_desk.h"

#include <QApplication>
#include <QEvent>
#include <QPoint>
#include <QWidget>
#include <cstdio>

#include "graphics/graphics.h"
#include "platform/services.h"
#include "replay/replay_codec.h"

namespace {

// How long the last picture of a watched round stays before the title.
constexpr int kEndHoldMs = 3000;

bool endsWatching(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::MouseButtonPress ||
           type == QEvent::MouseButtonDblClick;
}

}  // namespace

CMgReplayDesk::CMgReplayDesk(const GameDescription& description, const MgInfo& record,
                             QWidget* view)
    : version_(description.version),
      productCode_(description.productCode),
      record_(record),
      view_(view),
      previousClock_(&pq::clock()),
      clock_(*previousClock_),
      recorder_(clock_, description.version, description.productCode),
      store_(CReplayStore::defaultFolder())
{
    // From here on the game reads time through the desk's clock, which the recorder and player
    // share.
    pq::setClock(&clock_);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &CMgReplayDesk::playDue);
}

CMgReplayDesk::~CMgReplayDesk()
{
    if (watching()) qApp->removeEventFilter(this);
    player_.reset();
    recorder_.uninstall();
    // The earlier clock is restored only while this one is still current, so a clock set later is
    // left in place.
    if (&pq::clock() == &clock_) pq::setClock(previousClock_);
}

void CMgReplayDesk::gameStarted()
{
    started_ = true;
    recorder_.install([this](Replay&& round) { roundRecorded(std::move(round)); });
}

void CMgReplayDesk::resultReported(const char* text, int value)
{
    lastRound_.reset();  // the round that reports it is not over yet
    recorder_.resultReported(text, value);
}

void CMgReplayDesk::roundStopped() { recorder_.roundStopped(); }

void CMgReplayDesk::roundRecorded(Replay&& round)
{
    lastRound_ = std::move(round);
    keepLastRound();
}

void CMgReplayDesk::resultEntered(uint32_t value)
{
    pendingValue_ = value;
    // Nothing will be kept, and the reason is logged, only when no round is waiting, none is
    // recording and the recorder gave a refusal.
    if (!lastRound_ && !recorder_.recording() && !recorder_.lastRefusal().empty())
        std::fprintf(stderr, "porotta: the round has no replay to keep: %s\n",
                     recorder_.lastRefusal().c_str());
    keepLastRound();
}

// The round of the result that entered the table, once both are known.
void CMgReplayDesk::keepLastRound()
{
    // Both halves must be present, in either order. Whichever of roundRecorded and resultEntered
    // comes second does the keeping, and the pending value is used up either way.
    if (!pendingValue_ || !lastRound_) return;
    const uint32_t value = *pendingValue_;
    pendingValue_.reset();
    // A round that ended other than by a result, or whose value differs, is dropped silently; e.g.
    // a round reporting 1200 is not kept for an entry of 900.
    if (lastRound_->outcome != ReplayOutcome::Result || lastRound_->resultValue != value) return;
    const std::string error = store_.keep(record_, value, encodeReplay(*lastRound_));
    if (!error.empty())
        std::fprintf(stderr, "porotta: the round's replay is not kept (%s); the table is\n",
                     error.c_str());
}

bool CMgReplayDesk::rowPlayable(int row) const { return !store_.rowPath(record_, row).empty(); }

bool CMgReplayDesk::watchRow(int row, std::string& error)
{
    const std::string path = store_.rowPath(record_, row);
    Replay replay;
    if (path.empty()) {
        error = "row " + std::to_string(row + 1) + " has no replay";
    } else if (CReplayStore::load(path, replay, error)) {
        return watch(std::move(replay), error);
    }
    std::fprintf(stderr, "porotta: %s\n", error.c_str());
    return false;
}

bool CMgReplayDesk::watch(Replay replay, std::string& error)
{
    // A version mismatch only warns; a product code mismatch refuses.
    if (replay.gameVersion != version_)
        std::fprintf(stderr, "porotta: the replay was recorded by version %s, this is %s\n",
                     replay.gameVersion.c_str(), version_.c_str());
    if (replay.productCode != productCode_)
        error = "the replay is of another game (product code " + replay.productCode + ")";
    else if (!started_ || watching())
        error = "the game can't play a replay now";
    if (!error.empty()) {
        std::fprintf(stderr, "porotta: %s\n", error.c_str());
        return false;
    }
    recorder_.uninstall();
    watched_ = std::move(replay);
    player_ = std::make_unique<CReplayPlayer>(watched_, clock_);
    // If the player can't begin, the recorder goes back in, so live rounds are still recorded.
    if (!player_->begin()) {
        error = player_->failure();
        player_.reset();
        recorder_.install([this](Replay&& round) { roundRecorded(std::move(round)); });
        std::fprintf(stderr, "porotta: %s\n", error.c_str());
        return false;
    }
    // A second reader over the same events looks one pass ahead to learn when each pass is due,
    // timed from the first pass's tick.
    ahead_ = std::make_unique<ReplayEventReader>(watched_.events, watched_.eventCount,
                                                 watched_.passes, watched_.stepMs);
    aheadHasPass_ = ahead_->nextPass();
    firstTick_ = ahead_->inputs().tick;
    // Playback time counts from now, so the first pass runs at once in the playDue call below.
    startedAt_ = clock_.inner().tickCount();
    qApp->installEventFilter(this);
    showLabel(true);
    playDue();
    return true;
}

// Runs every pass whose recorded time has come, then draws once, as the
// live game catches up after a late wake.
void CMgReplayDesk::playDue()
{
    if (!player_) return;
    const uint32_t now = clock_.inner().tickCount() - startedAt_;
    bool ran = false;
    // The signed difference keeps the test right across wraparound of the 32-bit tick; e.g. a pass
    // due at 4 with now at 5 gives -1, so it runs.
    while (aheadHasPass_ && static_cast<int32_t>(ahead_->inputs().tick - firstTick_ - now) <= 0) {
        ran = true;
        if (!player_->runPass()) {
            aheadHasPass_ = false;
            break;
        }
        aheadHasPass_ = ahead_->nextPass();
    }
    if (ran) {
        klSpriteDrawAll();
        klDrawFlip();
    }
    if (!aheadHasPass_ || player_->finished()) {
        if (!player_->failure().empty())
            std::fprintf(stderr, "porotta: the replay stops: %s\n", player_->failure().c_str());
        timer_.start(kEndHoldMs);
        // The same timer is rewired so that, after the hold, it ends the watching.
        disconnect(&timer_, &QTimer::timeout, this, &CMgReplayDesk::playDue);
        connect(&timer_, &QTimer::timeout, this, &CMgReplayDesk::stopWatching);
        return;
    }
    const auto wait = static_cast<int32_t>(ahead_->inputs().tick - firstTick_ - now);
    timer_.start(wait > 0 ? wait : 0);
}

void CMgReplayDesk::stopWatching()
{
    if (!player_) return;
    timer_.stop();
    disconnect(&timer_, &QTimer::timeout, this, &CMgReplayDesk::stopWatching);
    // A key or click can end watching while playDue is still connected; UniqueConnection keeps
    // that to one connection.
    connect(&timer_, &QTimer::timeout, this, &CMgReplayDesk::playDue, Qt::UniqueConnection);
    qApp->removeEventFilter(this);
    player_->backToTitle();
    player_.reset();
    ahead_.reset();
    klSpriteDrawAll();
    klDrawFlip();
    showLabel(false);
    recorder_.install([this](Replay&& round) { roundRecorded(std::move(round)); });
    emit watchingEnded();
}

int CMgReplayDesk::runState() const { return player_ ? player_->runState() : klRunStopped; }

// The game asks for one thing only: a stop, when its round is over.
int CMgReplayDesk::setRunState(int request)
{
    // Any other request is ignored; the answer is the player's run state, or stopped when not
    // watching.
    if (request == klRequestStop && player_) player_->gameStopped();
    return runState();
}

void CMgReplayDesk::watchedResult(const char* text, int value)
{
    if (player_) player_->resultReported(text, value);
}

bool CMgReplayDesk::eventFilter(QObject* watched, QEvent* event)
{
    if (!player_) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();  // a key ends the watching and does nothing else
        return true;
    }
    // Key and mouse-button presses end watching and are consumed; moves, releases and other events
    // pass on.
    if (!endsWatching(event->type())) return QObject::eventFilter(watched, event);
    stopWatching();
    return true;
}

// The view presents straight to its own window, over anything drawn into
// it: the label is a window of its own, stacked above the view's.
void CMgReplayDesk::showLabel(bool shown)
{
    if (!label_) {
        label_ = new QLabel(QStringLiteral("リプレイ"), view_->parentWidget());
        label_->setAttribute(Qt::WA_NativeWindow);
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        label_->setStyleSheet(QStringLiteral(
            "color: white; background: rgb(40, 40, 40); padding: 2px 6px; font-weight: bold;"));
        label_->adjustSize();
    }
    // The label is moved each time it is shown, so it follows the view after a resize or a scale
    // change.
    label_->move(view_->geometry().topLeft() + QPoint(6, 6));
    label_->setVisible(shown);
    if (shown) label_->raise();
}
