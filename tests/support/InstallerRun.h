// The real program, started headless in a sandbox world, for tests that watch its output, its
// exit status and the processes it leaves.
#pragma once

#include "OtherUser.h"
#include "SandboxWorld.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

struct Run {
    QStringList lines; // standard output, one entry per line
    bool endedNormally = false;
    int status = -1;
};

// How a run differs from a plain headless one.
struct RunExtras {
    QProcessEnvironment environment; // added to the world's environment
    bool parentIgnoresChildren = false; // started with SIGCHLD ignored, as by a careless parent
    bool headless = true;
    int standardOutput = -1; // the program's standard output when set; output() then stays empty
    std::optional<OtherUser> user; // started as this user instead of the test's
    // When set, shell commands run first in a mount namespace of the program's own (through
    // unshare, on Linux), such as mounting a file system into the work folder.
    QString mountsFirst;
    // When set, the program's arguments after those choosing its language, byte for byte, instead
    // of "--headless" and the options (which a QString could only carry as UTF-8 text).
    QList<QByteArray> argumentBytes;
};

class InstallerProcess {
public:
    InstallerProcess(const SandboxWorld& world, const QStringList& options,
                     const QString& language = QStringLiteral("en_US"), const RunExtras& extras = {});

    // The program's process id, also once it has ended.
    qint64 pid() const { return pid_; }

    // Everything the program has printed so far, on standard output and on standard error.
    QByteArray output();
    QByteArray errorOutput();

    // Waits for the end; a generous bound turns a hung run into a failure instead of a stall.
    Run finish();

private:
    // The program's path, arguments and environment as the system takes them, when the
    // arguments are given byte for byte.
    QList<QByteArray> exec_;
    // For another user: a copy of the program where that user can reach it, since the build's
    // own folder may be private (a clone under a home folder of mode 0700).
    std::unique_ptr<QTemporaryDir> reachable_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
    QProcess process_;
    qint64 pid_ = 0;
    QByteArray output_;
    QByteArray errorOutput_;
};

// Whether this machine lets a test give the program a mount namespace of its own (mountsFirst);
// why not, when it does not.
std::optional<QString> mountsUnavailable();

Run runInstaller(const SandboxWorld& world, const QStringList& options,
                 const QString& language = QStringLiteral("en_US"), const RunExtras& extras = {});

// --workdir and --repo for the world's work folder and port.
QStringList sandboxOptions(const SandboxWorld& world);

// The real program installs into the system's Applications folder when it may write there, as
// an administrator (or a CI runner) may on the Mac; there the runs keep the app in the work
// folder. Elsewhere that folder is not writable and the app lands in the world's home.
#ifdef Q_OS_MACOS
constexpr bool installsHere = false;
#else
constexpr bool installsHere = true;
#endif

// sandboxOptions(), and --no-install where the runs keep the app in the work folder.
QStringList installOptions(const SandboxWorld& world);
