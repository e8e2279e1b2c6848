// One action besides a run, as both front ends know it: the command line by its option and the
// options it takes, the window by what it says while the action works. Either way the action's
// work runs on a run's thread and ends the same way. Adding an action is a file that defines its
// kind and its work, a line in the command line's list and, when the window offers it, a line
// where the window asks for it.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class RunHost;

// What an action ends with, when it could do its work.
struct ActionEnd {
    // The command line's last line; the window's notice.
    QString lastLine;
    // The command line's exit status.
    int status = 0;
    // Said before the last line on the command line; in the window, under the notice.
    QStringList notes = {};
    // What the window then shows of the model (an app no longer installed, a room freed), on the
    // run's thread.
    std::function<void(RunHost&)> shown = {};
};

struct ActionKind {
    // "--clean": how the command line asks for it.
    QString name;
    // The options it takes, besides "--headless", which every action takes.
    QStringList options;
    // Its lines in --help, in the interface language.
    QString (*help)();
    // What the window says while it works, in the interface language.
    QString (*busyText)();
    // Its work; `yes` is the go-ahead of one that changes things ("--yes", or the window's
    // alert), without which it says what it would do. Throws Failed when it cannot do it.
    ActionEnd (*work)(RunHost& host, bool yes);
    // It keeps the game's files out of what it removes, so the command line looks for them
    // first when no game folder was given.
    bool needsGame = false;
    // It prints its last line alone: the lines of the programs it runs stay out.
    bool quiet = false;
};
