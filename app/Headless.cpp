#include "Headless.h"

#include "CommandLine.h"
#include "engine/Installer.h"

#include <QCoreApplication>

int runHeadless(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Installer installer;
    installer.headless = true;
    applyOptions(readOptions(QCoreApplication::arguments()), installer);
    installer.start();
    return app.exec();
}
