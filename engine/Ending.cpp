#include "Ending.h"

#include "ChildSet.h"
#include "HeadlessOutput.h"
#include "platform/SelfPipe.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace ending {

namespace {

std::atomic<bool> begun { false };

// Written before the run starts, read only by the one endFor() that goes on.
std::atomic<const QByteArray*> closingLine { nullptr };

// The write end of the pipe to the signal thread, set before any handler is installed.
int handOnTo = -1;

// Runs on whichever thread the signal interrupts, so it only hands the signal on. A full pipe
// already holds a signal that ends the process: a write that fails loses nothing.
void handOn(int signal)
{
    const int interrupted = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(handOnTo, &number, 1);
    errno = interrupted;
}

// The signal thread: the first signal handed on ends the process.
[[noreturn]] void takeSignals(int from)
{
    pollfd ready { from, POLLIN, 0 };
    for (;;) {
        unsigned char number = 0;
        if (::read(from, &number, 1) == 1)
            endFor(number);
        ::poll(&ready, 1, -1);
    }
}

[[noreturn]] void waitForTheEnd()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

}

void endOnSignals(bool pipeToo)
{
    int ends[2] = { -1, -1 };
    // Without a pipe the signals keep their default action: the process still ends, its
    // children's groups are left to end on their own.
    if (!platform::openSelfPipe(ends))
        return;
    handOnTo = ends[1];
    std::thread(takeSignals, ends[0]).detach();

    struct sigaction action {};
    action.sa_handler = handOn;
    sigemptyset(&action.sa_mask);
    // The threads the signal happens to interrupt carry on with what they were doing.
    action.sa_flags = SA_RESTART;
    for (int signal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT })
        ::sigaction(signal, &action, nullptr);
    if (pipeToo)
        ::sigaction(SIGPIPE, &action, nullptr);
}

void endChildrenForGood()
{
    ChildSet::process().refuse();
    ChildSet::process().endAll();
}

void closeWith(const QString& line)
{
    closingLine = new QByteArray(line.toUtf8() + '\n');
}

void endFor(int signal)
{
    if (begun.exchange(true))
        waitForTheEnd();
    silenceOutput();
    endChildrenForGood();
    const QByteArray* line = closingLine;
    // No reader is left to read it.
    if (line && signal != SIGPIPE)
        printClosingLine(*line);
    ::_exit(128 + signal);
}

}
