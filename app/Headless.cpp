#include "Headless.h"

#include "engine/FailureMessages.h"
#include "engine/HeadlessOutput.h"
#include "engine/Installer.h"

#include <QCoreApplication>

Options headlessOptions(int argc, char** argv)
{
    const QList<QByteArray> arguments = argumentBytes(argc, argv);
    // A path that cannot be kept exactly would name another folder than the one meant.
    if (const std::optional<QString> option = pathNotText(arguments))
        printLastLineAndExit(QStringLiteral("FAILED: ") + failures::pathNotText(*option).message, 1);
    return readCommandLine(decodeArguments(arguments)).options;
}

int runHeadless(int argc, char** argv)
{
    // Read before the application may change the list.
    const Options options = headlessOptions(argc, argv);
    QCoreApplication app(argc, argv);
    // The game step looks for the game when it needs to: a --game that names a game folder
    // means no search at all.
    Installer installer({}, nullptr, Installer::GameSearch::later);
    installer.headless = true;
    applyOptions(options, installer);
    installer.start();
    return app.exec();
}
