#include <cstdlib>
#include <cstring>
#include <new>

#include "runtime/runtime_local.h"

const klTaskHandler klTaskIdleTable[4] = {klTaskIdle, klTaskIdle, klTaskIdle, klTaskIdle};

// The sentinels live for the process; klTaskInit relinks them. Tasks between
// them are not freed at end(): they live until a handler deletes them or the
// next klTaskInit empties the list.
static klTask s_head{};
static klTask s_tail{};

klTask* klTaskCurrent = nullptr;
void* klTaskWork = nullptr;

// Handlers of the current pass that ran something other than klTaskIdle, and
// how many of them said they may rest.
static int s_busyHandlers = 0;
static int s_restingHandlers = 0;
static bool s_passRested = false;

int16_t& klTaskState() { return klTaskCurrent->state; }

void klTaskIdle() {}

void klTaskDeleteSelf() { klTaskDelete(klTaskCurrent); }

static void resetSentinel(klTask& t, const klTaskHandler* table, int16_t priority)
{
    t.handlers = table;
    t.state = 0;
    t.priority = priority;
    t.work = nullptr;
    t.runMask = 3;
}

// Frees the tasks a previous start left in the list; without this a restart
// of the module would lose them.
static void freeListedTasks()
{
    if (!s_head.next) return;  // never initialised
    for (klTask* t = s_head.next; t != &s_tail;) {
        klTask* next = t->next;
        delete[] static_cast<unsigned char*>(t->work);
        delete t;
        t = next;
    }
}

void klTaskInit()
{
    freeListedTasks();
    s_passRested = false;
    s_head.prev = nullptr;
    s_head.next = &s_tail;
    s_tail.prev = &s_head;
    s_tail.next = nullptr;
    resetSentinel(s_head, klTaskIdleTable, 0);
    resetSentinel(s_tail, klTaskIdleTable, 32767);
    klTaskCurrent = nullptr;
    klTaskWork = nullptr;
}

void klTaskSetHead(const klTaskHandler* table) { resetSentinel(s_head, table, 0); }

void* klTaskCreate(const klTaskHandler* table, int priority, uint8_t mask, uint16_t workSize)
{
    if (priority < klTaskPriorityMin || priority > klTaskPriorityMax)
        klFatal("klTaskCreate", "priority outside 16..32766");
    if (s_head.next == nullptr) klFatal("klTaskCreate", "scheduler not initialised");

    auto* task = new (std::nothrow) klTask{};
    // One byte at least, so an empty work area is still a distinct valid pointer.
    auto* work = new (std::nothrow) unsigned char[workSize ? workSize : 1]();
    if (!task || !work) klFatal("klTaskCreate", "out of memory");

    klTask* before = s_head.next;
    while (before->priority <= priority)
        before = before->next;  // the tail sentinel (32767) ends the walk

    task->prev = before->prev;
    task->next = before;
    before->prev->next = task;
    before->prev = task;

    task->handlers = table;
    task->state = 0;
    task->priority = static_cast<int16_t>(priority);
    task->runMask = mask;
    task->work = work;
    return work;
}

klPassObserver klPassHook = nullptr;

static void runSchedulerPass()
{
    if (klHost && klHost->runState() == klRunPaused) {
        s_passRested = true;
        return;
    }
    s_busyHandlers = 0;
    s_restingHandlers = 0;
    for (klTask* node = &s_head; node; node = klTaskCurrent->next) {
        klTaskCurrent = node;
        klTaskWork = node->work;
        if (node->runMask & 1) {
            const klTaskHandler handler = node->handlers[node->state];
            if (handler != klTaskIdle) ++s_busyHandlers;
            handler();
        }
        // Re-read through klTaskCurrent: a handler that deleted its own task
        // moved it back to the predecessor, so the pass goes on from there.
    }
    s_passRested = s_restingHandlers == s_busyHandlers;
}

void klTaskExec()
{
    if (klPassHook) klPassHook(1);
    runSchedulerPass();
    if (klPassHook) klPassHook(0);
}

void klTaskMayRest() { ++s_restingHandlers; }

bool klTaskPassRested() { return s_passRested; }

int klTaskDelete(klTask* task)
{
    // The sentinels bound the list; unlinking one would break every later pass.
    if (!task || !task->handlers || task == &s_head || task == &s_tail) return 0;
    task->prev->next = task->next;
    task->next->prev = task->prev;
    if (task == klTaskCurrent) {
        klTaskCurrent = task->prev;
        klTaskWork = klTaskCurrent->work;
    }
    delete[] static_cast<unsigned char*>(task->work);
    delete task;
    return 1;
}
