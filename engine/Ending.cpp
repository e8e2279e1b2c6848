#include "Ending.h"

#include "ChildSet.h"
#include "HeadlessOutput.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace ending {

namespace {

std::atomic<bool> begun { false };

[[noreturn]] void waitForTheEnd()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

}

void endOnSignals(bool pipeToo)
{
    sigset_t endingSignals;
    sigemptyset(&endingSignals);
    for (int signal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT })
        sigaddset(&endingSignals, signal);
    if (pipeToo)
        sigaddset(&endingSignals, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &endingSignals, nullptr);
    std::thread([endingSignals] {
        int signal = 0;
        while (sigwait(&endingSignals, &signal) != 0) {
        }
        endFor(signal);
    }).detach();
}

void endFor(int signal)
{
    if (begun.exchange(true))
        waitForTheEnd();
    silenceOutput();
    ChildSet::process().refuse();
    ChildSet::process().endAll();
    ::_exit(128 + signal);
}

}
