// Starting and ending the programs an end-to-end test drives: the game, the
// X server, a window manager and the X command-line tools.
#pragma once
#include <spawn.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// Whether `program` is an executable in a folder of PATH.
bool onPath(const std::string& program);

// Starts a program with extra environment entries (NAME=value, overriding);
// returns its process id, or -1.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
            const posix_spawn_file_actions_t* actions = nullptr);

// Exit code once the process ended within the time; -1 if it did not (it is
// then killed) or ended by a signal.
int waitExit(pid_t pid, std::chrono::milliseconds limit);

// Ends a helper the test started (SIGTERM, then SIGKILL after `grace`).
void stopProcess(pid_t pid, std::chrono::milliseconds grace = std::chrono::milliseconds(5000));
