/*
 * Finds, starts, waits for and stops the child processes the tests drive. spawn builds the child's
 * environment from the caller's entries plus each inherited entry they do not override, then
 * starts the program found on PATH. waitExit polls the child until it ends or the time runs out;
 * after that it kills and reaps it. stopProcess sends SIGTERM and lets waitExit fall back to
 * SIGKILL after the grace period.
 */
#include "common/processes.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

extern char** environ;

bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    // The test is start <= size so the element after the last colon is tried: "a:b" tries "a/x",
    // then "b/x", then start becomes 4 and the loop ends. An empty PATH yields one empty folder,
    // so the candidate is "/x".
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        if (::access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const posix_spawn_file_actions_t* actions)
{
    std::vector<std::string> entries(env);
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // An inherited entry is dropped when any caller entry starts with its name followed by
        // '='. Caller entries come first in the list.
        const std::string name = entry.substr(0, entry.find('='));
        bool overridden = false;
        for (const std::string& mine : env)
            overridden = overridden || mine.rfind(name + "=", 0) == 0;
        if (!overridden) entries.push_back(entry);
    }
    // The pointer arrays borrow from args and entries, which outlive the posix_spawnp call. Both
    // arrays need the null terminator pushed below.
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : entries) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp reports failure through its return value; any failure becomes -1.
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

int waitExit(pid_t pid, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // WNOHANG with a 20 ms sleep lets the wait give up. Once time is out, the child is killed and
    // reaped with a blocking wait so it leaves no zombie.
    while (std::chrono::steady_clock::now() < until) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

void stopProcess(pid_t pid, std::chrono::milliseconds grace)
{
    // kill with 0 or -1 would signal a process group or every process, so a failed spawn's -1 must
    // not reach it.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    waitExit(pid, grace);
}
