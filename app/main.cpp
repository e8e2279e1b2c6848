#include "Actions.h"
#include "CommandLine.h"
#include "Headless.h"
#include "Startup.h"
#include "Usage.h"
#include "Window.h"
#include "engine/GitRelay.h"
#include "engine/Language.h"

#include <QLocale>
#include <cstdio>
#include <algorithm>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Started by the installer's own git as its proxy for a git:// server: nothing else runs.
    if (const char* stall = std::getenv(gitRelayVariable); stall && argc == 3)
        return relayGitConnection(argv[1], argv[2], std::max(1, std::atoi(stall)));
    const QStringList args = decodeArguments(argumentBytes(argc, argv));
    const Request request = requestOf(args);
    const Action action = request == Request::run ? actionOf(args) : Action::none;
    const bool headless = action != Action::none || (request == Request::run && wantsHeadless(args));
    // Before anything may start a thread: the system's languages (on the Mac CoreFoundation
    // starts threads of its own), the application.
    prepareProcess(headless);
    thai = prefersThai(QLocale::system().uiLanguages());
    if (request != Request::run) {
        const QString text = request == Request::help ? usageText() : versionText();
        std::fputs(text.toUtf8().constData(), stdout);
        return 0;
    }
    if (action != Action::none)
        return runAction(action, argc, argv);
    if (headless)
        return runHeadless(argc, argv);
    return runWindow(argc, argv);
}
