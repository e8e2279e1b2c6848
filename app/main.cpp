#include "CommandLine.h"
#include "Headless.h"
#include "Startup.h"
#include "Usage.h"
#include "WindowModule.h"
#include "engine/Language.h"

#include <QLocale>
#include <cstdio>

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    thai = prefersThai(QLocale::system().uiLanguages());
    if (const Request request = requestOf(args); request != Request::run) {
        const QString text = request == Request::help ? usageText() : versionText();
        std::fputs(text.toUtf8().constData(), stdout);
        return 0;
    }
    const bool headless = wantsHeadless(args);
    prepareProcess(headless);
    if (headless)
        return runHeadless(argc, argv);
    return runWindowModule(argc, argv);
}
