/*
 * Carries one action from the command line to its exit status, in a single pass. The options are
 * applied to a windowless Installer, which performs the action's work once it has a game folder,
 * if the action needs one. The outcome is then printed as the last line, with the status the work
 * chose.
 */
#include "Actions.h"

#include "Headless.h"

#include "engine/Attempt.h"
#include "engine/GameSearch.h"
#include "engine/HeadlessOutput.h"
#include "engine/Installer.h"
#include "engine/PrintedOutput.h"
#include "engine/QuietOutput.h"
#include "engine/RunHost.h"

#include <QCoreApplication>

int runAction(const ActionKind& action, int argc, char** argv)
{
    // Read before QCoreApplication exists, since its constructor may remove arguments from argv.
    const Options options = headlessOptions(argc, argv);
    QCoreApplication app(argc, argv);
    Installer installer({}, nullptr, Installer::GameSearch::later);
    installer.headless = true;
    applyOptions(options, installer);
    // Comes after applyOptions, so that a folder given with --game spares the search.
    if (action.needsGame && !options.gameDir)
        installer.setGameDir(findGame(installer.settings));
    std::unique_ptr<OutputSink> output;
    if (action.quiet)
        output = std::make_unique<QuietOutput>();
    installer.perform(
        [&action, yes = options.yes](RunHost& host) {
            ActionEnd end;
            // A failure comes back as a value, so the lock below is released on both paths.
            const std::optional<Failed> failure = attempt([&] { end = action.work(host, yes); });
            // The lock goes first, as at the end of a run, so that the next run never meets it.
            host.lock().release();
            if (failure)
                PrintedOutput().ended(failure->message, host.explain(*failure).nextStep);
            for (const QString& note : end.notes)
                PrintedOutput().line(note);
            printLastLineAndExit(end.lastLine, end.status);
        },
        std::move(output));
    return app.exec();
}
