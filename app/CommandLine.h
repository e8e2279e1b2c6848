// The headless mode's options. Read once on the main thread before the run starts.
#pragma once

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

// The process's arguments, as the system gave them.
QList<QByteArray> argumentBytes(int argc, char** argv);
// The arguments decoded as file names are (Qt takes them as UTF-8 on both systems), so that a
// path keeps its very bytes.
QStringList decodeArguments(const QList<QByteArray>& bytes);
// The first of "--workdir" and "--game" whose value, as readOptions finds it, is not UTF-8 text
// and so could not be kept exactly; nothing when both are text or absent.
std::optional<QString> pathNotText(const QList<QByteArray>& bytes);

// True when any argument is exactly "--headless".
bool wantsHeadless(const QStringList& args);

// What the command line asks for besides a run: "--help" or "--version" as a whole argument
// (help first when both are there), in either mode. The value of a value-taking option is
// never read as one.
enum class Request { run, help, version };
Request requestOf(const QStringList& args);

// The work besides a run that the command line asks for, in either mode and always without a
// window: "--check-update", "--clean", "--uninstall" or "--rollback" as a whole argument, the
// first of them.
enum class Action { none, checkUpdate, clean, uninstall, rollback };
Action actionOf(const QStringList& args);

// The first occurrence of each option counts; its value is the next argument, whatever it
// looks like. A value-taking option in last place and every unknown argument are ignored.
Options readOptions(const QStringList& args);

void applyOptions(const Options& options, Installer& installer);
