#include "Actions.h"
#include "CommandLine.h"
#include "Headless.h"
#include "Mistakes.h"
#include "Startup.h"
#include "Usage.h"
#include "Window.h"
#include "engine/Ending.h"
#include "engine/FailureMessages.h"
#include "engine/GitRelay.h"
#include "engine/Language.h"

#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Started by the installer's own git as its proxy for a git:// server: nothing else runs.
    if (const char* stall = std::getenv(gitRelayVariable); stall && argc == 3)
        return relayGitConnection(argv[1], argv[2], std::max(1, std::atoi(stall)));
    const Invocation command = readCommandLine(decodeArguments(argumentBytes(argc, argv)));
    // Before anything may start a thread: the system's languages (on the Mac CoreFoundation
    // starts threads of its own), the application.
    prepareProcess(command.headless);
    thai = prefersThai(QLocale::system().uiLanguages());
    if (command.mistake) {
        std::fprintf(stderr, "%s\n", mistakeLine(*command.mistake).toUtf8().constData());
        return mistakeStatus;
    }
    if (command.request != Request::run) {
        const QString text = command.request == Request::help ? usageText() : versionText();
        std::fputs(text.toUtf8().constData(), stdout);
        return 0;
    }
    if (command.headless)
        ending::closeWith(QStringLiteral("FAILED: ") + failures::interrupted().message);
    if (command.action)
        return runAction(*command.action, argc, argv);
    if (command.headless)
        return runHeadless(argc, argv);
    return runWindow(argc, argv);
}
