#include "CommandLine.h"
#include "Headless.h"
#include "Startup.h"
#include "Window.h"
#include "engine/Language.h"

#include <QLocale>

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const bool headless = wantsHeadless(args);
    prepareProcess(headless);
    thai = prefersThai(QLocale::system().uiLanguages());
    if (headless)
        return runHeadless(argc, argv);
    return runWindow(argc, argv);
}
