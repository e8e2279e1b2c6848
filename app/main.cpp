#include "CommandLine.h"
#include "Headless.h"
#include "Window.h"
#include "engine/Language.h"

#include <QLocale>

int main(int argc, char** argv)
{
    thai = prefersThai(QLocale::system().uiLanguages());
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (wantsHeadless(args))
        return runHeadless(argc, argv);
    return runWindow(argc, argv);
}
