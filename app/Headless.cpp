#include "Headless.h"

#include "CommandLine.h"
#include "engine/ChildProcess.h"
#include "engine/Installer.h"

#include <QCoreApplication>
#include <csignal>
#include <unistd.h>

namespace {

// Children run in process groups of their own, so a Ctrl-C at the terminal no longer reaches
// them: pass the end on to them, then leave with the usual status for the signal. A reader of
// our output that goes away (a pipe into head) ends the run the same way.
void endOnSignal(int signal)
{
    terminateChildren();
    ::_exit(128 + signal);
}

void passSignalsToChildren()
{
    struct sigaction action {};
    action.sa_handler = endOnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : { SIGINT, SIGTERM, SIGHUP, SIGPIPE })
        sigaction(signal, &action, nullptr);
}

}

int runHeadless(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Installer installer;
    installer.headless = true;
    applyOptions(readOptions(QCoreApplication::arguments()), installer);
    passSignalsToChildren();
    installer.start();
    return app.exec();
}
