/*
 * Runs the game module through one script on a virtual clock. runRoundSession resets the outputs,
 * keeping writeFrame, and builds a RoundSession. Its constructor installs process-wide services
 * (the clock, the sound hook, the display bits) and its destructor takes them back. run advances
 * the virtual millisecond from 0; at each one it delivers that millisecond's events through the
 * host, ticks the host once, and captures requested pictures after each presentation. An observer
 * task counts logic steps and writes trace rows, and sounds arrive through a free function, both
 * reaching the session through the file-wide activeSession pointer, so only one session may exist
 * at a time.
 */
#include "round/round_session.h"

#include <cstdio>
#include <memory>

#include "game/game.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_window.h"
#include "replay/replay_codec.h"
#include "replay/replay_recorder.h"
#include "round/png_writer.h"
#include "round/round_host.h"
#include "shell/mg_pack.h"
#include "shell/pack_format.h"
#include "sound/sound.h"

namespace {

constexpr int kFirstPointerX = 200;
constexpr int kFirstPointerY = 150;
constexpr int kObserverPriority = 32766;  // after every task of the game
// A round lasts about 65 s; a game still running this long after the last
// event is stuck (say, a scene that could not be built).
constexpr uint32_t kMaxRunAfterLastEventMs = 600000;

class RoundSession;
// Read by observeStep and hearSound, whose plain function signatures can't carry the session; set
// by the constructor and cleared by the destructor.
RoundSession* activeSession = nullptr;
void hearSound(int slot, int play, int loop);

class RoundSession {
public:
    RoundSession(const RoundOptions& options, RoundOutputs& out);
    // Ends the game module and puts the process-wide services back.
    ~RoundSession();

    bool run(const std::vector<RoundEvent>& events, std::string& error);

    // The observer task's step: the game's tasks of this pass have all run.
    void afterStep();
    void soundRequested(int slot, int play, int loop);

private:
    bool startGame(std::string& error);
    void startRecording(const GameDescription& description);
    bool checkReplays(std::string& error);
    void deliver(const RoundEvent& e);
    bool captureFrames(std::string& error);
    bool finished(uint32_t ms, uint32_t lastEventMs);
    std::string closeReason() const;

    const RoundOptions& options_;
    RoundOutputs& out_;
    pq::VirtualClock clock_;
    // A recorded round runs on the recorder's clock, over the virtual one.
    CReplayClock replayClock_{clock_};
    std::unique_ptr<CReplayRecorder> recorder_;
    pq::HeadlessWindow window_;
    CMgPack pack_;
    CRoundHost host_;
    std::unique_ptr<CMgGame> game_;
    // Starts at (200, 150); button events are sent at whatever position the last Move left here.
    pq::Point pointer_{kFirstPointerX, kFirstPointerY};
    uint32_t steps_ = 0;
    // The window's present count already handled, so a capture only happens on a new presentation.
    int presentsSeen_ = 0;
    // The step last considered for capture, so each step gets at most one picture and one
    // encoding.
    uint32_t capturedStep_ = 0;
};

RoundSession::RoundSession(const RoundOptions& options, RoundOutputs& out)
    : options_(options), out_(out), host_(window_, pack_)
{
    activeSession = this;
    klGameSoundHook = hearSound;
    // A recorded run reads time through replayClock_, which wraps clock_; run only ever sets
    // clock_.
    pq::setClock(options.recordReplay ? static_cast<pq::Clock*>(&replayClock_) : &clock_);
    if (options.displayBits) pq::setDisplayBits(options.displayBits);
    pq::headlessAudioLog().clearEvents();
}

RoundSession::~RoundSession()
{
    recorder_.reset();
    if (game_) {
        game_->end();
        game_.reset();
    }
    klHost = nullptr;
    klGameSoundHook = nullptr;
    pq::setClock(nullptr);
    pq::setDisplayBits(0);
    activeSession = nullptr;
}

void observeStep() { activeSession->afterStep(); }
const klTaskHandler kObserverTable[2] = {observeStep, klTaskDeleteSelf};

void hearSound(int slot, int play, int loop) { activeSession->soundRequested(slot, play, loop); }

// One CSV row in the column order of kRoundTraceHeader; -1 marks a missing play task or play work,
// and %.17g prints each double with enough digits to read back the same value.
std::string formatTraceRow(uint32_t step, uint32_t ms)
{
    const klTask* task = klScene.playTask;
    const PlayWork* work = klPlayWork();
    char row[256];
    std::snprintf(row, sizeof row, "%u,%u,%d,%d,%d,%d,%.17g,%.17g,%.17g\n", step, ms,
                  task ? task->state : -1, work ? work->frame : -1, klDrink.state, klDrink.pace,
                  klDrink.drunk, klDrink.gulp, klDrink.pressure);
    return row;
}

bool RoundSession::startGame(std::string& error)
{
    if (!pack_.open(kPackResourceId)) {
        error = "the embedded resource pack can't be unpacked: " + pack_.lastError();
        return false;
    }
    window_.pointer = pointer_;
    host_.setMainWindow(&window_);
    klHost = &host_;
    // klHost is set before the game is created, and the game is attached to the host only after
    // creation succeeds.
    game_.reset(klCreateGame());
    if (!game_) {
        error = "out of memory";
        return false;
    }
    host_.attach(game_.get());
    GameDescription description;
    game_->describe(description);
    // Recording is installed before game_->start(), using the version and product code the game
    // describes.
    if (options_.recordReplay) startRecording(description);
    // A nonzero result fails the run; closeReason gathers the text of any message boxes the window
    // received.
    if (game_->start() != 0) {
        error = "the game did not start: " + closeReason();
        return false;
    }
    // The observer is only created once the game has started.
    klTaskCreate(kObserverTable, kObserverPriority, 1, 0);
    // The pointer rests over the game area when the window appears.
    host_.viewMessage(pq::msg::MouseMove, pq::packPoint(pointer_.x, pointer_.y));
    return true;
}

void RoundSession::startRecording(const GameDescription& description)
{
    recorder_ = std::make_unique<CReplayRecorder>(replayClock_, description.version,
                                                  description.productCode);
    host_.setRecorder(recorder_.get());
    // Each finished round is encoded and appended to out_.replays as it is handed over.
    recorder_->install([this](Replay&& round) { out_.replays.push_back(encodeReplay(round)); });
}

// A run asked for replays has at least one, else it says why.
bool RoundSession::checkReplays(std::string& error)
{
    if (!options_.recordReplay || !out_.replays.empty()) return true;
    const std::string why = recorder_ ? recorder_->lastRefusal() : std::string();
    error = "no round was played to its end, so there is no replay" +
            (why.empty() ? std::string() : " (" + why + ")");
    return false;
}

void RoundSession::afterStep()
{
    ++steps_;
    // Uses the virtual clock's time even when the game reads the replay clock.
    if (!options_.tracePath.empty()) out_.trace += formatTraceRow(steps_, clock_.timeMs());
}

void RoundSession::soundRequested(int slot, int play, int loop)
{
    if (options_.soundsPath.empty()) return;
    std::string name = host_.assetNameOf(klSoundName(slot));
    if (name.empty()) name = "slot" + std::to_string(slot);
    // The running step is not counted until afterStep runs after the game's tasks, so a sound is
    // labelled steps_ + 1; before the first count steps_ is 0 and such a sound is logged as step
    // 1. A sound with no asset name is logged as "slotN".
    out_.sounds += std::to_string(steps_ + 1) + (play ? " play " : " stop ") + name +
                   (play && loop ? " loop\n" : "\n");
}

void RoundSession::deliver(const RoundEvent& e)
{
    namespace msg = pq::msg;
    // Taken before the switch, so a button goes to the current position; Move also updates
    // pointer_ and the window so later presses land there.
    const intptr_t at = pq::packPoint(pointer_.x, pointer_.y);
    switch (e.kind) {
    case RoundEventKind::Move:
        pointer_ = {e.x, e.y};
        window_.pointer = pointer_;
        host_.viewMessage(msg::MouseMove, pq::packPoint(e.x, e.y));
        break;
    case RoundEventKind::Down: host_.viewMessage(msg::LButtonDown, at); break;
    case RoundEventKind::Up: host_.viewMessage(msg::LButtonUp, at); break;
    case RoundEventKind::RightDown: host_.viewMessage(msg::RButtonDown, at); break;
    case RoundEventKind::RightUp: host_.viewMessage(msg::RButtonUp, at); break;
    case RoundEventKind::Start: host_.setRunState(klRequestStart); break;
    case RoundEventKind::Pause: host_.setRunState(klRequestTogglePause); break;
    case RoundEventKind::Reset: host_.reset(); break;
    }
}

// The picture of a step is the first one presented after it.
bool RoundSession::captureFrames(std::string& error)
{
    if (window_.presents == presentsSeen_) return true;
    presentsSeen_ = window_.presents;
    // steps_ and capturedStep_ both start at 0, so presents before the first counted step are
    // skipped; later presents within an already captured step are ignored.
    if (capturedStep_ == steps_) return true;
    capturedStep_ = steps_;
    std::string png;
    for (const FrameRequest& f : options_.frames) {
        if (f.step != steps_) continue;
        // Encoded only when some request names this step, then shared by every request for it.
        if (png.empty())
            png = encodePng(window_.picture, window_.pictureWidth, window_.pictureHeight);
        // Without writeFrame the picture is kept in out_.frames; a false from writeFrame ends the
        // run with its error.
        if (!out_.writeFrame)
            out_.frames.push_back({f.path, png});
        else if (!out_.writeFrame(f.path, png, error))
            return false;
    }
    return true;
}

// Without --until-ms a run lasts until the last event has been delivered and
// no round is running; a paused game can't go on without input either.
bool RoundSession::finished(uint32_t ms, uint32_t lastEventMs)
{
    // With --until-ms the run stops at exactly that millisecond, whatever the run state.
    if (options_.untilMs) return ms >= *options_.untilMs;
    return ms >= lastEventMs && host_.runState() != klRunRunning;
}

std::string RoundSession::closeReason() const
{
    std::string reason;
    for (const pq::HeadlessWindow::Box& box : window_.boxes)
        reason += (reason.empty() ? "" : "; ") + box.text;
    return reason.empty() ? "the game window was closed" : reason;
}

bool RoundSession::run(const std::vector<RoundEvent>& events, std::string& error)
{
    // The clock reads 0 while the game is created and started.
    clock_.set(0);
    if (!startGame(error)) return false;
    // Events must be in non-decreasing ms order: the inner loop only takes events whose ms equals
    // the current millisecond.
    const uint32_t lastEventMs = events.empty() ? 0 : events.back().ms;
    size_t next = 0;
    for (uint32_t ms = 0;; ++ms) {
        clock_.set(ms);
        // Several events at one millisecond are delivered in order, with a capture after each in
        // case handling it presented a picture.
        for (; next < events.size() && events[next].ms == ms; ++next) {
            deliver(events[next]);
            if (!captureFrames(error)) return false;
        }
        host_.tick();
        if (!captureFrames(error)) return false;
        // Checked before finished, so a closed window fails the run even when it would otherwise
        // have ended.
        if (window_.destroyed) {
            error = "the game closed: " + closeReason();
            return false;
        }
        if (finished(ms, lastEventMs)) {
            out_.endMs = ms;
            break;
        }
        // Example: with the last event at 65000 ms and a round still running, the first
        // millisecond that fails is 665001.
        if (!options_.untilMs && ms > lastEventMs + kMaxRunAfterLastEventMs) {
            error = "no round ended within " + std::to_string(kMaxRunAfterLastEventMs / 1000) +
                    " s after the last event";
            return false;
        }
    }
    out_.steps = steps_;
    out_.rounds = host_.outcomes();
    if (!checkReplays(error)) return false;
    // Checked after the replays; a frame requested past the last counted step is an error.
    for (const FrameRequest& f : options_.frames)
        if (f.step > steps_) {
            error = "step " + std::to_string(f.step) +
                    " was never drawn (the run ended after step " + std::to_string(steps_) + ")";
            return false;
        }
    return true;
}

}  // namespace

bool runRoundSession(const RoundOptions& options, const std::vector<RoundEvent>& events,
                     RoundOutputs& out, std::string& error)
{
    // writeFrame survives the reset of every other output, and the trace restarts with its header.
    auto writeFrame = std::move(out.writeFrame);
    out = RoundOutputs{};
    out.writeFrame = std::move(writeFrame);
    out.trace = kRoundTraceHeader;
    // The session is destroyed on return, which ends the game and takes back the process-wide
    // services.
    auto session = std::make_unique<RoundSession>(options, out);
    return session->run(events, error);
}
