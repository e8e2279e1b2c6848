#include "Headless.h"

#include "CommandLine.h"
#include "engine/FailureMessages.h"
#include "engine/HeadlessOutput.h"
#include "engine/Installer.h"

#include <QCoreApplication>

int runHeadless(int argc, char** argv)
{
    // Read before the application may change the list.
    const QList<QByteArray> arguments = argumentBytes(argc, argv);
    // A path that cannot be kept exactly would name another folder than the one meant.
    if (const std::optional<QString> option = pathNotText(arguments))
        printLastLineAndExit(QStringLiteral("FAILED: ") + failures::pathNotText(*option).message, 1);
    QCoreApplication app(argc, argv);
    Installer installer;
    installer.headless = true;
    applyOptions(readOptions(decodeArguments(arguments)), installer);
    installer.start();
    return app.exec();
}
