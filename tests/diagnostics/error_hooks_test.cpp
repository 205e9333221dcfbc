/*
 * Checks the order in which klError runs its hooks against a headless window. Each hook appends to
 * the window's own event list, next to the entries for the message box and the posted message, so
 * one vector shows the whole sequence. A hook left unset leaves no entry, and klError still
 * returns 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "platform/headless/headless_window.h"

namespace {

using Events = std::vector<std::string>;

// The hooks write into the window's own event list so the order shows.
pq::HeadlessWindow* window = nullptr;
void blank() { window->events.push_back("blank"); }
void quit() { window->events.push_back("quit"); }

class ErrorHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = &w;
        klGameWindow = &w;
    }
    void TearDown() override
    {
        // The hooks are cleared after each test so one test's functions never run in another.
        klErrorHook = {};
        klGameWindow = nullptr;
        window = nullptr;
    }
    pq::HeadlessWindow w;
};

TEST_F(ErrorHooks, BlankBeforeTheBoxQuitAfterTheClose)
{
    klErrorHook.blankGameArea = blank;
    klErrorHook.quitProgram = quit;
    EXPECT_EQ(klError("klDrawInit", "can't create back surface"), 0);
    EXPECT_EQ(w.events, (Events{"blank", "box Error", "post 16", "quit"}));
    ASSERT_EQ(w.boxes.size(), 1u);
    EXPECT_EQ(w.boxes[0].text, "klDrawInit : can't create back surface");
}

TEST_F(ErrorHooks, UnsetHooksAreSkipped)
{
    EXPECT_EQ(klError("klSoundLoadObject", "Object over flow"), 0);
    EXPECT_EQ(w.events, (Events{"box Error", "post 16"}));
}

}  // namespace
