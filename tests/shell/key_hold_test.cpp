// Space held as the left button: however the display server repeats a held
// key, the game sees one press when it goes down and one release when it is
// let go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/mg_key_hold.h"

namespace {

// A key event as the window gets it; "settle" stands for the queue drained.
struct Step {
    char kind;  // 'p' press, 'r' release, 's' settle, 'u' the server says up, 'c' focus lost
    uint64_t time;
    bool autoRepeat;
};

// The edges the game sees, "D" down and "U" up, in order.
std::string play(const std::vector<Step>& steps)
{
    CMgKeyHold hold;
    std::string seen;
    const auto add = [&](CMgKeyHold::Edges e) {
        if (e.up) seen += 'U';
        if (e.down) seen += 'D';
    };
    for (const Step& s : steps) {
        switch (s.kind) {
        case 'p': add(hold.press(s.time, s.autoRepeat)); break;
        case 'r': hold.release(s.time, s.autoRepeat); break;
        case 's': add(hold.settle()); break;
        case 'u': add(hold.keyUp()); break;
        case 'c': add(hold.cancel()); break;
        }
    }
    return seen;
}

TEST(CMgKeyHold, OneHoldIsOnePressAndOneRelease)
{
    const struct {
        const char* what;
        std::vector<Step> steps;
        const char* seen;
    } cases[] = {
        {"a plain tap", {{'p', 10, false}, {'r', 90, false}, {'s', 0, false}}, "DU"},
        {"repeats the toolkit marked",
         {{'p', 10, false},
          {'r', 500, true},
          {'p', 500, true},
          {'s', 0, false},
          {'r', 530, true},
          {'p', 530, true},
          {'s', 0, false},
          {'r', 700, false},
          {'s', 0, false}},
         "DU"},
        {"unmarked repeat pairs of one timestamp",
         {{'p', 10, false},
          {'r', 500, false},
          {'p', 500, false},
          {'s', 0, false},
          {'r', 530, false},
          {'p', 530, false},
          {'s', 0, false},
          {'r', 700, false},
          {'s', 0, false}},
         "DU"},
        {"repeated presses without releases",
         {{'p', 10, false},
          {'p', 500, false},
          {'p', 530, true},
          {'r', 700, false},
          {'s', 0, false}},
         "DU"},
        {"a quick second tap is a second press",
         {{'p', 10, false}, {'r', 60, false}, {'p', 61, false}, {'r', 90, false}, {'s', 0, false}},
         "DUDU"},
        {"a release before any press is nothing", {{'r', 5, false}, {'s', 0, false}}, ""},
        {"focus lost while held lets go once",
         {{'p', 10, false}, {'c', 0, false}, {'r', 90, false}, {'s', 0, false}},
         "DU"},
        {"the release waits for the queue", {{'p', 10, false}, {'r', 90, false}}, "D"},
        {"let go just after a repeat: its press comes in after the server said up",
         {{'p', 10, false}, {'r', 500, false}, {'u', 0, false}, {'p', 500, false}},
         "DU"},
        {"with nobody to ask, a press after the settled release holds again",
         {{'p', 10, false}, {'r', 500, false}, {'s', 0, false}, {'p', 500, false}},
         "DUD"},
    };
    for (const auto& c : cases) EXPECT_EQ(play(c.steps), c.seen) << c.what;
}

}  // namespace
