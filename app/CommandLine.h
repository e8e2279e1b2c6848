// The headless mode's options. Read once on the main thread before the run starts.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Installer;

struct Options {
    std::optional<QString> workDir;
    std::optional<QString> gameDir;
    std::optional<QString> repo;
    bool noInstall = false;
    bool yes = false; // "--yes": the removal goes ahead
};

// True when any argument is exactly "--headless".
bool wantsHeadless(const QStringList& args);

// What the command line asks for besides a run: "--help" or "--version" as a whole argument
// (help first when both are there), in either mode. The value of a value-taking option is
// never read as one.
enum class Request { run, help, version };
Request requestOf(const QStringList& args);

// The work besides a run that the command line asks for, in either mode and always without a
// window: "--check-update", "--clean" or "--uninstall" as a whole argument, the first of them.
enum class Action { none, checkUpdate, clean, uninstall };
Action actionOf(const QStringList& args);

// The first occurrence of each option counts; its value is the next argument, whatever it
// looks like. A value-taking option in last place and every unknown argument are ignored.
Options readOptions(const QStringList& args);

void applyOptions(const Options& options, Installer& installer);
