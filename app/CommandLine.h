// The command line, read once on the main thread before anything starts: what it asks for, the
// options of a run or an action, or the first mistake in it.
#pragma once

#include "OptionRules.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Installer;

struct Options {
    std::optional<QString> workDir;
    std::optional<QString> gameDir;
    std::optional<QString> repo;
    bool noInstall = false;
    bool yes = false; // "--yes": the removal, or going back, goes ahead
};

enum class Request { run, help, version };

// What is wrong with a command line: its kind, the option (or argument) it is about, and the
// other argument it names (the value given, the other action, the action).
struct Mistake {
    enum class Kind {
        unknown,       // no option of ours
        noValue,       // a value-taking option in last place
        emptyValue,    // "--workdir ''" or "--workdir="
        optionAsValue, // "--workdir --no-install": a value that begins with "-"
        valueNotTaken, // "--no-install=yes"
        givenTwice,    // a value-taking option twice
        twoActions,    // "--clean --uninstall"
        notForAction,  // "--clean --game x"
        notForRun,     // "--headless --yes"
    };
    Kind kind;
    QString option;
    QString other = {};

    bool operator==(const Mistake&) const = default;
};

struct Invocation {
    Request request = Request::run;
    // The action asked for; nothing for a run.
    const ActionKind* action = nullptr;
    // Without a window: "--headless", or any action.
    bool headless = false;
    Options options;
    // The first mistake; nothing may start when there is one.
    std::optional<Mistake> mistake;
};

// An option is a whole argument equal to its name; a value-taking option's value is the next
// argument, or joined by "=" ("--workdir=PATH"), never empty and never beginning with "-". Any
// argument equal to "--help" or "-h" asks for the help, else "--version" for the version,
// whatever else is there. The arguments the system adds when it opens an app ("-psn_…", and
// its settings' "-NSName VALUE" and "-AppleName VALUE") are skipped in either mode.
Invocation readCommandLine(const QStringList& args);

// The process's arguments, as the system gave them.
QList<QByteArray> argumentBytes(int argc, char** argv);
// The arguments decoded as file names are (Qt takes them as UTF-8 on both systems), so that a
// path keeps its very bytes.
QStringList decodeArguments(const QList<QByteArray>& bytes);
// The first of "--workdir" and "--game" whose value is not UTF-8 text and so could not be kept
// exactly; nothing when both are text or absent.
std::optional<QString> pathNotText(const QList<QByteArray>& bytes);

void applyOptions(const Options& options, Installer& installer);
