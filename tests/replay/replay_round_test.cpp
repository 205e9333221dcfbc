// Whole rounds of the real game recorded by the round runner, then proved by
// the verifier: each ends as the runner saw it, with the same final state;
// its script form plays the same round again; a replay whose inputs or
// result were changed is refused where it departs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>

#include "common/won_round_script.h"
#include "platform/audio_device.h"
#include "replay/event_reader.h"
#include "replay/event_writer.h"
#include "replay/replay_codec.h"
#include "replay/replay_script.h"
#include "replay/replay_verifier.h"
#include "round/round_script.h"
#include "round/round_session.h"
#include "shell/mg_pack.h"
#include "shell/pack_format.h"

namespace {

// Quick full swallows until the breath gives out.
std::string spewScript()
{
    std::string s = "0 start\n";
    for (int k = 0; k < 13; ++k)
        s += std::to_string(1616 + 288 * k) + " down\n" + std::to_string(1904 + 288 * k) + " up\n";
    return s;
}

// The won round with the game paused in the middle of the fourth swallow:
// everything after it comes 5 s later.
std::string pausedScript()
{
    std::vector<std::pair<int, std::string>> events = {
        {0, "start"}, {10000, "pause"}, {15000, "pause"}};
    for (int k = 0; k < 12; ++k)
        for (const auto& [ms, word] : {std::pair{1616 + 2640 * k, "down"}, {3536 + 2640 * k, "up"}})
            events.emplace_back(ms < 10000 ? ms : ms + 5000, word);
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string s;
    for (const auto& [ms, word] : events) s += std::to_string(ms) + " " + word + "\n";
    return s;
}

struct RoundCase {
    const char* name;
    std::string script;
    const char* outcome;  // as `replay verify` prints it
};

const std::vector<RoundCase>& roundCases()
{
    static const std::vector<RoundCase> cases = {
        {"won", wonRoundScript(), "30.99 4294936303"},
        {"spewed", spewScript(), "fail spew"},
        {"timed out", "0 start\n1616 down\n", "fail timeout"},
        {"paused and resumed", pausedScript(), "30.99 4294936303"},
        {"reset", "0 start\n1616 down\n3000 up\n4000 reset\n", "reset"},
        {"reset while paused", "0 start\n1616 down\n2000 pause\n2500 up\n3000 reset\n", "reset"},
        {"started by a click, pointer and right button busy",
         "500 move 120 90\n1000 down\n1010 up\n2700 rdown\n2800 move 410 90\n2900 down\n"
         "2950 rup\n3000 move 380 320\n3100 up\n5000 move -5 -7\n6000 reset\n",
         "reset"},
    };
    return cases;
}

struct Recorded {
    std::vector<std::string> rounds;   // the runner's lines
    std::vector<std::string> replays;  // each round's file
};

RoundOutputs play(const std::string& script, bool recording, int displayBits = 0)
{
    std::istringstream in(script);
    std::vector<RoundEvent> events;
    std::string error;
    EXPECT_TRUE(parseRoundScript(in, events, error)) << error;
    RoundOptions options;
    options.recordReplay = recording;
    options.displayBits = displayBits;
    options.tracePath = "trace.csv";  // kept in memory: the session writes no file
    options.soundsPath = "sounds.txt";
    RoundOutputs out;
    EXPECT_TRUE(runRoundSession(options, events, out, error)) << error;
    return out;
}

Recorded record(const std::string& script, int displayBits = 0)
{
    RoundOutputs out = play(script, true, displayBits);
    return {out.rounds, out.replays};
}

// The runner's "result TEXT VALUE" as `replay verify` says it.
std::string runnerOutcome(const std::string& line)
{
    return line.rfind("result ", 0) == 0 ? line.substr(7) : line;
}

Replay decoded(const std::string& bytes)
{
    Replay r;
    std::string error;
    EXPECT_TRUE(decodeReplay(bytes, r, error)) << error;
    return r;
}

// Every case recorded once, before any verifier takes over the runtime.
class ReplayRoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        recorded_ = new std::map<std::string, Recorded>;
        for (const RoundCase& c : roundCases()) (*recorded_)[c.name] = record(c.script);
        (*recorded_)["two rounds"] = record(spewScript() + "12000 start\n13616 down\n");
        (*recorded_)["started again at once"] =
            record("0 start\n1616 down\n2000 up\n2000 reset\n2000 start\n");
    }
    static void TearDownTestSuite()
    {
        delete recorded_;
        recorded_ = nullptr;
    }

    static const Recorded& recorded(const std::string& name) { return recorded_->at(name); }

    // Opened on first use: a verifier owns the runtime, so a test that plays
    // rounds of its own does so before it asks for one.
    CReplayVerifier& verifier()
    {
        if (!verifier_) {
            EXPECT_TRUE(pack_.open(kPackResourceId)) << pack_.lastError();
            verifier_.emplace([this](const char* name) { return pack_.pathOf(name); });
            std::string error;
            EXPECT_TRUE(verifier_->open(error)) << error;
        }
        return *verifier_;
    }

    static std::map<std::string, Recorded>* recorded_;
    CMgPack pack_;
    std::optional<CReplayVerifier> verifier_;
};

std::map<std::string, Recorded>* ReplayRoundTest::recorded_ = nullptr;

// One verifier for all cases: each replay plays from the title whatever the
// one before it left behind.
TEST_F(ReplayRoundTest, EveryRoundVerifiesWithTheRunnersOutcomeAndFinalState)
{
    for (const RoundCase& c : roundCases()) {
        const Recorded& rec = recorded(c.name);
        ASSERT_EQ(1u, rec.replays.size()) << c.name;
        const Replay replay = decoded(rec.replays[0]);
        const ReplayVerdict v = verifier().verify(replay);
        EXPECT_TRUE(v.verified) << c.name << ": " << v.reason;
        EXPECT_EQ(c.outcome, replayOutcomeText(v.outcome, v.resultText, v.resultValue)) << c.name;
        EXPECT_EQ(replay.finalHash, v.finalHash) << c.name;
        if (replay.outcome != ReplayOutcome::Reset) {
            EXPECT_EQ(c.outcome, runnerOutcome(rec.rounds.at(0))) << c.name;
        }
    }
}

TEST_F(ReplayRoundTest, ASixtySecondRoundTakesAFewHundredBytes)
{
    const std::string& bytes = recorded("timed out").replays[0];
    EXPECT_GT(decoded(bytes).passes, 60000u / 16);
    EXPECT_LT(bytes.size(), 1024u);
    EXPECT_LT(recorded("won").replays[0].size(), 1024u);
}

// The player's sound switch and volume are output levels only: the round,
// every step's state, the sounds asked for and the replay stay the same.
TEST_F(ReplayRoundTest, SoundOffPlaysTheSameRound)
{
    pq::AudioOutput& output = pq::audioOutput();
    output.setVolume(0.0f);
    const RoundOutputs off = play(wonRoundScript(), true);
    output.setVolume(1.0f);
    const RoundOutputs on = play(wonRoundScript(), true);
    EXPECT_EQ(off.rounds, on.rounds);
    EXPECT_EQ(off.steps, on.steps);
    EXPECT_EQ(off.trace, on.trace);
    EXPECT_EQ(off.sounds, on.sounds);
    EXPECT_EQ(off.replays, on.replays);
    EXPECT_NE(on.sounds.find("play"), std::string::npos);
}

// The second round was recorded after a first one; the verifier's game
// played other rounds before it. Neither matters.
TEST_F(ReplayRoundTest, ALaterRoundOfARunVerifiesOnItsOwn)
{
    const Recorded& rec = recorded("two rounds");
    ASSERT_EQ(2u, rec.replays.size());
    for (const int i : {1, 0, 1}) {
        const ReplayVerdict v = verifier().verify(decoded(rec.replays[static_cast<size_t>(i)]));
        EXPECT_TRUE(v.verified) << "round " << i + 1 << ": " << v.reason;
        EXPECT_EQ(runnerOutcome(rec.rounds.at(static_cast<size_t>(i))),
                  replayOutcomeText(v.outcome, v.resultText, v.resultValue));
    }
}

// A reset and a start between two steps: the game never returns to its
// title and the second round carries on from the first. It has no replay
// (one would not verify); the first has.
TEST_F(ReplayRoundTest, ARoundThatCarriesOnFromTheLastHasNoReplay)
{
    const Recorded& rec = recorded("started again at once");
    EXPECT_EQ(std::vector<std::string>{"fail timeout"}, rec.rounds);
    ASSERT_EQ(1u, rec.replays.size());
    const ReplayVerdict v = verifier().verify(decoded(rec.replays[0]));
    EXPECT_TRUE(v.verified) << v.reason;
    EXPECT_EQ(ReplayOutcome::Reset, v.outcome);
}

// Recording leaves the round as it is: every step, every sound the same.
TEST_F(ReplayRoundTest, RecordingChangesNothingInTheRound)
{
    const RoundOutputs plain = play(pausedScript(), false);
    const RoundOutputs recorded = play(pausedScript(), true);
    EXPECT_EQ(plain.rounds, recorded.rounds);
    EXPECT_TRUE(plain.trace == recorded.trace);
    EXPECT_TRUE(plain.sounds == recorded.sounds);
    EXPECT_EQ(plain.steps, recorded.steps);
}

// The picture's depth decides nothing in a round.
TEST_F(ReplayRoundTest, TheDisplayDepthLeavesTheReplayAsItIs)
{
    EXPECT_EQ(recorded("won").replays[0], record(wonRoundScript(), 8).replays.at(0));
}

// `replay show` of a runner's recording is a script that records the very
// same file again.
TEST_F(ReplayRoundTest, TheScriptOfAReplayPlaysTheSameRound)
{
    std::map<std::string, std::string> scripts;
    for (const RoundCase& c : roundCases())
        scripts[c.name] = replayToRoundScript(decoded(recorded(c.name).replays[0]));
    for (const RoundCase& c : roundCases())
        EXPECT_EQ(recorded(c.name).replays[0], record(scripts[c.name]).replays.at(0))
            << c.name << ":\n"
            << scripts[c.name];
}

// The replay's passes written again, with `change` applied to the inputs of
// every pass from `from` on.
Replay withChangedPasses(const Replay& r, uint32_t from, void (*change)(ReplayInputs&))
{
    ReplayEventReader reader(r.events, r.eventCount, r.passes, r.stepMs);
    ReplayEventWriter writer(r.stepMs);
    while (reader.nextPass()) {
        ReplayInputs in = reader.inputs();
        if (reader.pass() >= from) change(in);
        writer.pass(in);
    }
    Replay changed = r;
    changed.eventCount = writer.events();
    changed.events = writer.takeBytes();
    return changed;
}

TEST_F(ReplayRoundTest, ChangedInputsAreCaughtAtTheFirstCheckAfterThem)
{
    const Replay won = decoded(recorded("won").replays[0]);
    // Step 102 (1616 ms) is the first press; checks fall after steps 64, 128, ...
    const ReplayVerdict noPresses =
        verifier().verify(withChangedPasses(won, 101, [](ReplayInputs& in) { in.left = 0; }));
    EXPECT_FALSE(noPresses.verified);
    EXPECT_EQ(
        "the game's state departs from the recording by step 128 (it still matched after step 64)",
        noPresses.reason);
    // A pointer that is not where it was shows on screen: a different state.
    // (One that strays for a single step and comes back changes nothing.)
    const ReplayVerdict moved = verifier().verify(withChangedPasses(
        won, 1000, [](ReplayInputs& in) { in.x = static_cast<int16_t>(in.x + 1); }));
    EXPECT_FALSE(moved.verified);
    EXPECT_NE(std::string::npos,
              moved.reason.find("by step 1024 (it still matched after step 960)"))
        << moved.reason;
}

TEST_F(ReplayRoundTest, AResultOtherThanTheRoundsIsRefused)
{
    Replay better = decoded(recorded("won").replays[0]);
    better.resultText = "20.99";
    better.resultValue = 0xFFFFFFFFu - 20992;
    const ReplayVerdict v = verifier().verify(better);
    EXPECT_FALSE(v.verified);
    EXPECT_EQ(
        "the replayed round ends in \"30.99 4294936303\", the recording says \"20.99 4294946303\"",
        v.reason);

    Replay cut = decoded(recorded("won").replays[0]);
    cut.passes -= 100;
    cut.checkHashes.resize(replayCheckCount(cut.passes));
    cut = withChangedPasses(cut, 0, [](ReplayInputs&) {});
    const ReplayVerdict early = verifier().verify(cut);
    EXPECT_FALSE(early.verified);
    EXPECT_EQ("the replayed round ends in \"reset\", the recording says \"30.99 4294936303\"",
              early.reason);
}

TEST_F(ReplayRoundTest, AnotherGamesReplayIsRefusedBeforeItPlays)
{
    Replay other = decoded(recorded("won").replays[0]);
    other.productCode = "XX100";
    EXPECT_EQ("recorded by another game (product code XX100, this is PQ210)",
              verifier().verify(other).reason);
    other = decoded(recorded("won").replays[0]);
    other.stepMs = 10;
    EXPECT_EQ("recorded with steps of 10 ms; this game steps every 16 ms",
              verifier().verify(other).reason);
}

}  // namespace

namespace {

// Without its pictures the game has no scene: the verifier says so, and
// proves nothing afterwards.
TEST(ReplayVerifierTest, AGameWithoutItsAssetsVerifiesNothing)
{
    CReplayVerifier verifier([](const char*) { return nullptr; });
    std::string error;
    EXPECT_FALSE(verifier.open(error));
    EXPECT_NE("", error);
    Replay replay;
    replay.productCode = "PQ210";
    replay.stepMs = 16;
    const ReplayVerdict v = verifier.verify(replay);
    EXPECT_FALSE(v.verified);
    EXPECT_EQ("the game is not open", v.reason);
}

}  // namespace
