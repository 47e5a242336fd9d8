#include "desktop/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Read by the signal handler, which may run on any of Qt's threads.
int signalPipe[2] = {-1, -1};       // NOLINT: set once, before the handler is installed
std::atomic<bool> loopHears{false}; // NOLINT
bool installed = false;             // NOLINT: main thread only
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads it");

extern "C" void OnTerminationSignal(int /*signal*/)
{
    // Only async-signal-safe work here: end at once while there is nothing to tear
    // down cleanly, else wake the event loop through the pipe.
    if (!loopHears.load())
        ::_exit(0);
    // write() may set errno, under whatever code the signal interrupted.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

void EndOnTerminationSignals()
{
    if (installed)
        return;
    installed = true;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        signalPipe[0] = signalPipe[1] = -1;
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // A signal ignored from the start stays ignored: nohup ignores SIGHUP, and a
        // shell ignores SIGINT for the jobs it starts in the background.
        struct sigaction inherited = {};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

void LeaveTerminationSignalsToDefault()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == OnTerminationSignal)
            sigaction(signal, &action, nullptr);
    }
}

void QuitOnTerminationSignals(QObject &owner)
{
    EndOnTerminationSignals();
    if (signalPipe[0] < 0)
        return; // without the pipe, a signal keeps ending the process at once
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &owner);
    QObject::connect(notifier, &QSocketNotifier::activated, &owner, [] {
        char byte = 0;
        while (::read(signalPipe[0], &byte, 1) > 0) {
        }
        QCoreApplication::exit(0);
    });
    loopHears.store(true);
}
