#include "replay/game_state.h"

#include <bit>
#include <cstring>

#include "game/game.h"

namespace {

// A 64-bit mix per value: enough to tell states apart, cheap enough to run
// every 64 passes without showing in a replay's cost.
class StateMixer {
public:
    void add(int64_t v)
    {
        h_ ^= static_cast<uint64_t>(v);
        h_ *= 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
    }
    void addBits(double v) { add(static_cast<int64_t>(std::bit_cast<uint64_t>(v))); }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xCBF29CE484222325ull;
};

int spriteIndex(const klSprite* sprite)
{
    int i = 0;
    for (const klSprite* s = klSpriteHead ? klSpriteHead->next : nullptr; s; s = s->next, ++i)
        if (s == sprite) return i;
    return -1;
}

void mixPlayWork(StateMixer& m, int16_t state, const PlayWork& w)
{
    m.add(state);
    m.add(w.frame);
    m.add(w.timedOut);
    m.add(w.burstOn);
    m.add(w.endFrame);
    if (state != kPlayDrink && state != kPlayResult) return;
    m.add(w.goTick);
    m.add(spriteIndex(w.shown));
    // The burst's counters start afresh when it is first hidden in a round;
    // until it shows they may still hold an earlier round's values.
    if (!klScene.burstSprite || !klScene.burstSprite->visible) return;
    for (const int v : {w.burstFrame, w.burstTick, w.burstShrinking, w.burstSize, w.burstLimit})
        m.add(v);
}

void mixDrink(StateMixer& m, const DrinkModel& d)
{
    for (const int v :
         {d.state, d.pace, d.windowStep, d.swallows, d.dropCountdown, d.holdCountdown, d.cycle})
        m.add(v);
    for (const double v : {d.drunk, d.gulp, d.pressure}) m.addBits(v);
}

void mixVisibleSprites(StateMixer& m)
{
    int i = 0;
    for (const klSprite* s = klSpriteHead ? klSpriteHead->next : nullptr; s; s = s->next, ++i) {
        if (!s->visible) continue;
        for (const int v : {i, s->x, s->y, s->srcLeft, s->srcTop, s->srcRight, s->srcBottom})
            m.add(v);
        m.add(s->scaled);
        if (s->scaled) {
            m.add(s->right);
            m.add(s->bottom);
        }
    }
}

// The scene outlives the module that built it: until the first pass of a
// started module builds it anew, its pointers name tasks and sprites that
// are gone. A module that has built its scene has sprites in its list.
klTask* builtPlayTask() { return klSpriteHead && klSpriteHead->next ? klScene.playTask : nullptr; }

}  // namespace

uint64_t replayStateHash()
{
    StateMixer m;
    if (const klTask* task = builtPlayTask()) {
        mixPlayWork(m, task->state, *static_cast<const PlayWork*>(task->work));
        mixDrink(m, klDrink);
        mixVisibleSprites(m);
    }
    return m.value();
}

std::optional<ReplayFirstPass> replayRoundBeginning()
{
    const klTask* task = builtPlayTask();
    if (!task || task->state == kPlayReset) return ReplayFirstPass::Reset;
    if (task->state == kPlayWait) return ReplayFirstPass::Waiting;
    return std::nullopt;
}

ReplayOutcome replayGameEnding()
{
    const klTask* task = builtPlayTask();
    return task && static_cast<const PlayWork*>(task->work)->timedOut ? ReplayOutcome::Timeout
                                                                      : ReplayOutcome::Spew;
}

bool replayBackToTitle()
{
    klTask* task = builtPlayTask();
    if (!task) return false;
    task->state = kPlayReset;
    return true;
}
