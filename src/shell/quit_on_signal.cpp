#include "shell/quit_on_signal.h"

#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

namespace {

// Self-pipe: the handler may only write a byte; the event loop reads it.
int g_pipe[2] = {-1, -1};
bool g_stopArrived = false;  // set on the loop's thread once the byte was read

// Every signal whose default action ends the process and that a program may
// catch. Left out: the faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP,
// SIGSYS: the program can't go on after them), SIGPIPE (a closed output pipe
// is a failed write), SIGXFSZ (a file size limit: a failed write too, so the
// program ignores it) and SIGPROF (profilers use it).
constexpr int kStopSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1,   SIGUSR2,
                                SIGALRM, SIGVTALRM, SIGXCPU, SIGPWR,  SIGSTKFLT, SIGIO};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
}

}  // namespace

bool mgStopSignalArrived() { return g_stopArrived; }

bool mgQuitEventLoopOnSignals()
{
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    auto* notifier =
        new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char drain[16];
        while (::read(g_pipe[0], drain, sizeof drain) > 0) {
        }
        g_stopArrived = true;
        QCoreApplication::quit();
        // Before the main loop runs (the opening plays in a loop of its own)
        // quit() does nothing: leave whatever loop runs now, so the program
        // ends at once instead of after the opening.
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : kStopSignals)
        if (::sigaction(sig, &action, nullptr) != 0) return false;
    return true;
}
