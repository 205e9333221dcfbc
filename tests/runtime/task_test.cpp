/*
 * Tests the cooperative task runner: tasks are made from a handler table, a priority, a run value
 * and a zero-filled work area, and klTaskExec runs one pass over them. Most handlers here append a
 * tag read from the current task's work area to g_log, so a pass's log shows which tasks ran and
 * in what order. The tests cover ordering by ascending priority with creation order among equals,
 * deletion mid-pass, state changes, tasks created during a pass, a paused host, the rest flag,
 * refused deletions and the priority range. SetUp clears the log and calls klTaskInit before each
 * test, with a FakeHost installed for its lifetime.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/fake_host.h"
#include "runtime/runtime_local.h"

namespace {

// Handlers log "<tag>" into g_log; tags come from each task's work area.
std::vector<std::string> g_log;

// The layout each tagged task's work area is cast to; eight bytes hold a tag of at most seven
// characters plus its terminator.
struct TaggedWork {
    char tag[8];
};

// Reads the running task's work area through klTaskWork, so one handler logs a different tag for
// each task it serves.
void logTag() { g_log.push_back(static_cast<TaggedWork*>(klTaskWork)->tag); }

void logTagThenDelete()
{
    logTag();
    // Logging first and then deleting means the deleted task still appears once; the SelfDelete
    // test shows the pass goes on to later tasks and the next pass skips this one.
    klTaskDeleteSelf();
}

void logTagThenAdvance()
{
    logTag();
    // klTaskState() yields an lvalue; raising it from 0 to 1 makes the next pass call entry 1 of
    // kAdvanceTable instead of this handler.
    ++klTaskState();
}

void logTagSecondState()
{
    // The appended prime tells the second state's entry apart from the first, e.g. "t" then "t'".
    g_log.push_back(std::string(static_cast<TaggedWork*>(klTaskWork)->tag) + "'");
}

// Tables are indexed by the task's state, so a one-entry table suits only tasks whose state stays
// 0.
const klTaskHandler kLogTable[] = {logTag};
const klTaskHandler kDeleteTable[] = {logTagThenDelete};
const klTaskHandler kAdvanceTable[] = {logTagThenAdvance, logTagSecondState};

// Every tagged task gets run value 1; the returned pointer is the work area klTaskCreate handed
// back, cast to TaggedWork.
TaggedWork* createTagged(const klTaskHandler* table, int priority, const char* tag)
{
    auto* w = static_cast<TaggedWork*>(klTaskCreate(table, priority, 1, sizeof(TaggedWork)));
    // snprintf stops at sizeof w->tag and always terminates, so a tag longer than seven characters
    // is cut rather than overrunning.
    std::snprintf(w->tag, sizeof w->tag, "%s", tag);
    return w;
}

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // g_log is shared by all tests, so it is emptied before each one.
        g_log.clear();
        // Starting every test with klTaskInit gives an empty list; APassRests shows it also clears
        // the rest flag.
        klTaskInit();
    }
    FakeHost host;
    // Installs host while the fixture lives; tests change host.state to pause or resume passes.
    ScopedHost scoped{&host};
};

// Returns only what this one pass logged, since the log is cleared first.
std::vector<std::string> onePass()
{
    g_log.clear();
    klTaskExec();
    return g_log;
}

using Log = std::vector<std::string>;

// The two priority-256 tasks run in creation order, a256 before b256, and both before 300, even
// though c300 was made first.
TEST_F(TaskTest, RunsByAscendingPriorityEqualOnesInCreationOrder)
{
    createTagged(kLogTable, 300, "c300");
    createTagged(kLogTable, 256, "a256");
    createTagged(kLogTable, 256, "b256");
    EXPECT_EQ(onePass(), (Log{"a256", "b256", "c300"}));
    EXPECT_EQ(onePass(), (Log{"a256", "b256", "c300"}));
}

TEST_F(TaskTest, SelfDeleteLetsThePassContinueWithTheNextTask)
{
    createTagged(kLogTable, 100, "a");
    createTagged(kDeleteTable, 200, "gone");
    createTagged(kLogTable, 300, "c");
    EXPECT_EQ(onePass(), (Log{"a", "gone", "c"}));
    EXPECT_EQ(onePass(), (Log{"a", "c"}));
}

// Run value 2 instead of 1 keeps this task out of the pass while the one with 1 runs.
TEST_F(TaskTest, TaskWithoutRunBitIsSkipped)
{
    auto* w = static_cast<TaggedWork*>(klTaskCreate(kLogTable, 100, 2, sizeof(TaggedWork)));
    std::snprintf(w->tag, sizeof w->tag, "masked");
    createTagged(kLogTable, 200, "runs");
    EXPECT_EQ(onePass(), (Log{"runs"}));
}

// The state change made during the first pass is not acted on in that pass; only the next pass
// calls the second handler.
TEST_F(TaskTest, StateChangeTakesEffectInTheNextPass)
{
    createTagged(kAdvanceTable, 100, "t");
    EXPECT_EQ(onePass(), (Log{"t"}));
    EXPECT_EQ(onePass(), (Log{"t'"}));
}

// The creator (priority 256) makes one task per case during its first pass.
struct CreationCase {
    // Priority given to the task the creator makes.
    int childPriority;
    // Whether the new task's tag appears in the creator's own pass.
    bool runsInSamePass;
};

// Handlers take no arguments, so the test parameter reaches createChildOnce through this global.
int g_childPriority = 0;

void createChildOnce()
{
    g_log.push_back("creator");
    // Creating only in state 0 and then moving to state 1 limits creation to the first pass, while
    // the creator keeps logging in later passes.
    if (klTaskState() == 0) {
        createTagged(kLogTable, g_childPriority, "child");
        klTaskState() = 1;
    }
}

// Both entries are the same handler, so state 1 still logs "creator" but creates nothing.
const klTaskHandler kCreatorTable[] = {createChildOnce, createChildOnce};

class TaskCreationDuringPass : public TaskTest,
                               public ::testing::WithParamInterface<CreationCase> {};

// A child of priority 256 or more lands after the creator, equal ones by creation order, so the
// running pass still reaches it; a lower one lands before and waits for the next pass.
TEST_P(TaskCreationDuringPass, LaterInTheListRunsInTheSamePass)
{
    g_childPriority = GetParam().childPriority;
    klTaskCreate(kCreatorTable, 256, 1, 0);
    const Log first = onePass();
    if (GetParam().runsInSamePass)
        EXPECT_EQ(first, (Log{"creator", "child"}));
    else
        EXPECT_EQ(first, (Log{"creator"}));
    const Log second = onePass();
    // In the second pass plain priority order decides: 255 and 16 run before the creator, 256 and
    // 300 after it.
    if (GetParam().childPriority < 256)
        EXPECT_EQ(second, (Log{"child", "creator"}));
    else
        EXPECT_EQ(second, (Log{"creator", "child"}));
}

// The four values sit on both sides of the creator's 256, including both neighbours 255 and 256.
INSTANTIATE_TEST_SUITE_P(Priorities, TaskCreationDuringPass,
                         ::testing::Values(CreationCase{300, true}, CreationCase{256, true},
                                           CreationCase{255, false}, CreationCase{16, false}));

int g_headRuns = 0;
void countHead() { ++g_headRuns; }
const klTaskHandler kHeadTable[] = {countHead};

TEST_F(TaskTest, PausedHostRunsNothingNotEvenTheHead)
{
    g_headRuns = 0;
    // The head handler counts its runs, so the test can see whether the head ran during a pass.
    klTaskSetHead(kHeadTable);
    createTagged(kLogTable, 256, "t");
    // While paused, a pass runs neither the head nor the task; with klRunStopped both run once.
    host.state = klRunPaused;
    EXPECT_EQ(onePass(), Log{});
    EXPECT_EQ(g_headRuns, 0);
    host.state = klRunStopped;
    EXPECT_EQ(onePass(), (Log{"t"}));
    EXPECT_EQ(g_headRuns, 1);
}

void restNow() { klTaskMayRest(); }
void restThenAdvance()
{
    klTaskMayRest();
    ++klTaskState();
}
const klTaskHandler kRestTable[] = {restNow};
// After the first pass this task's state is 1 and it only idles, which the rest check does not
// count against.
const klTaskHandler kRestOnceTable[] = {restThenAdvance, klTaskIdle};

// Idle handlers (the sentinels, finished tasks) never hold a rest back; every
// other handler of the pass must have said it may rest.
TEST_F(TaskTest, APassRestsOnlyWhenEveryBusyHandlerSaidSo)
{
    createTagged(kRestTable, 100, "r");
    createTagged(kRestOnceTable, 200, "o");
    // Both busy handlers call klTaskMayRest in this pass, so the pass rests.
    klTaskExec();
    EXPECT_TRUE(klTaskPassRested());
    createTagged(kLogTable, 300, "t");
    // Now "r" says it may rest and "o" idles, but "t" only logs, so this pass does not rest.
    klTaskExec();
    EXPECT_FALSE(klTaskPassRested());
    host.state = klRunPaused;  // a paused pass runs nothing, so it rests
    klTaskExec();
    EXPECT_TRUE(klTaskPassRested());
    // klTaskInit clears the flag left by the paused pass.
    klTaskInit();
    EXPECT_FALSE(klTaskPassRested());
}

TEST_F(TaskTest, DeleteRefusesNodesWithoutTableAndTheSentinels)
{
    createTagged(kLogTable, 256, "t");
    // A zeroed node has no handler table, so deleting it is refused with 0, as is a null pointer.
    klTask bare{};
    EXPECT_EQ(klTaskDelete(&bare), 0);
    EXPECT_EQ(klTaskDelete(nullptr), 0);

    // Find the sentinels through a pass: the head runs first, the tail last.
    std::vector<klTask*> seen;
    // The lambda below must convert to a plain function pointer and so cannot capture; it reaches
    // the local vector through this static.
    static std::vector<klTask*>* s_seen;
    s_seen = &seen;
    static const klTaskHandler kRecordTable[] = {[] { s_seen->push_back(klTaskCurrent); }};
    klTaskSetHead(kRecordTable);
    klTaskExec();
    // The head runs exactly once per pass, so seen holds only the head node.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(klTaskDelete(seen[0]), 0);
    // klTaskCurrent still names the tail after the pass has ended.
    EXPECT_EQ(klTaskDelete(klTaskCurrent), 0);  // the tail, where every pass ends
    // After the refused deletions the list still works and runs the one ordinary task.
    EXPECT_EQ(onePass(), (Log{"t"}));
}

TEST_F(TaskTest, WorkAreaIsZeroFilledAndSizedAsAsked)
{
    // Asks for 52 bytes and checks each one is zero.
    auto* bytes = static_cast<unsigned char*>(klTaskCreate(kLogTable, 256, 1, 52));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 52; ++i) EXPECT_EQ(bytes[i], 0) << i;
    // A work area of size 0 still gives a non-null pointer.
    EXPECT_NE(klTaskCreate(kLogTable, 256, 1, 0), nullptr);
}

using TaskDeathTest = TaskTest;

TEST_F(TaskDeathTest, PriorityOutsideTheRangeStopsTheProgram)
{
    // 15 and below, and 32767 and above, lie outside the accepted 16..32766; each must end the
    // program with this message.
    for (int bad : {15, 0, -1, 32767, 40000})
        EXPECT_DEATH(klTaskCreate(kLogTable, bad, 1, 4),
                     "klTaskCreate : priority outside 16..32766")
            << bad;
    // Both ends of the range are accepted.
    EXPECT_NE(klTaskCreate(kLogTable, 16, 1, 4), nullptr);
    EXPECT_NE(klTaskCreate(kLogTable, 32766, 1, 4), nullptr);
}

}  // namespace
