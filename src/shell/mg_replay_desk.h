// Replays on the desktop: every round the player plays is recorded, the
// round of a result that enters the high-score table is kept beside the
// record (CReplayStore), and a kept round (or a replay file) is watched in
// the game window.
//
// While it lives the desk's CReplayClock stands in for the process clock,
// so recorded passes read the tick count the recording keeps. The frame
// tells it what only the frame knows: the game's result, every change of
// the run state to stopped, and a result that entered the table.
//
// Watching plays the round pass by pass when each pass's recorded time
// comes, draws it like the live game and lets the game play its sounds;
// "リプレイ" is shown over the picture. While it plays the live game stands
// still: the frame neither ticks the module nor counts clicks or play
// time, answers the game's run state from the replay, and nothing is
// recorded. Any click or key in the program ends it (eaten, so it starts
// nothing), and the game goes back to its title; so does the end of the
// round a few seconds after its last picture.
#pragma once
#include <QLabel>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "records/mg_info.h"
#include "replay/event_reader.h"
#include "replay/replay.h"
#include "replay/replay_clock.h"
#include "replay/replay_player.h"
#include "replay/replay_recorder.h"
#include "replay/replay_store.h"
#include "runtime/runtime.h"

class QWidget;

class CMgReplayDesk final : public QObject {
    Q_OBJECT
public:
    // Installs the clock at once. The record and the view outlive the desk.
    CMgReplayDesk(const GameDescription& description, const MgInfo& record, QWidget* view);
    ~CMgReplayDesk() override;
    CMgReplayDesk(const CMgReplayDesk&) = delete;
    CMgReplayDesk& operator=(const CMgReplayDesk&) = delete;

    // The game module has started: recording begins.
    void gameStarted();

    // From the frame, about the live game.
    void resultReported(const char* text, int value);
    void roundStopped();
    // The result of `value` has just entered the table: its round is kept.
    void resultEntered(uint32_t value);

    // Whether a row of the table has a round to watch.
    bool rowPlayable(int row) const;

    // Starts watching a row's round, or a replay. False (said on stderr and
    // in `error`) when it can't be played; the live game is then untouched.
    bool watchRow(int row, std::string& error);
    bool watch(Replay replay, std::string& error);
    bool watching() const { return player_ != nullptr; }
    // Ends the watching and puts the game back at its title.
    void stopWatching();

    // While watching, what the frame answers the game.
    int runState() const;
    int setRunState(int request);
    void watchedResult(const char* text, int value);

    CReplayStore& store() { return store_; }

signals:
    // The watching ended: the live game may tick again.
    void watchingEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void roundRecorded(Replay&& round);
    void keepLastRound();
    void playDue();
    void showLabel(bool shown);

    std::string version_;
    std::string productCode_;
    const MgInfo& record_;
    QWidget* view_;
    pq::Clock* previousClock_ = nullptr;
    CReplayClock clock_;
    CReplayRecorder recorder_;
    CReplayStore store_;
    bool started_ = false;

    // The last round recorded, and a result waiting for its round.
    std::optional<Replay> lastRound_;
    std::optional<uint32_t> pendingValue_;

    // Watching.
    Replay watched_;
    std::unique_ptr<CReplayPlayer> player_;
    std::unique_ptr<ReplayEventReader> ahead_;  // one pass ahead of the player
    bool aheadHasPass_ = false;
    uint32_t firstTick_ = 0;
    uint32_t startedAt_ = 0;  // the real tick count at the first pass
    QTimer timer_;
    QLabel* label_ = nullptr;
};
