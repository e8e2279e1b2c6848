/*
 * Starts the installer as a child process in a sandbox world and collects what it prints until it
 * ends. The constructor does all the setup: it picks the program or a copy of it, builds
 * environment and arguments, wraps them in unshare or lays them out as raw bytes when asked, and
 * then starts the child. finish() waits and turns the gathered output into a Run. A failed start
 * shows only as a process id of 0, which finish() checks.
 */
#include "InstallerRun.h"

#include "ProgramLanguage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <unistd.h>

namespace {

// The program, or for another user a copy of it in a folder every user may pass through; empty
// when no copy could be made.
QString programFor(const RunExtras& extras, std::unique_ptr<QTemporaryDir>& reachable)
{
    const QString program = QStringLiteral(INSTALLER_PROGRAM);
    if (!extras.user)
        return program;
    // Handed to the caller's pointer, so that the copy stays on disk as long as the process object
    // that runs it.
    reachable = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/program-XXXXXX"));
    const QString copy = reachable->filePath(QStringLiteral("quorvale-installer"));
    // A temporary folder is open to its owner alone, so letPass() has to add the right to pass
    // through before another user can reach the copy.
    if (!reachable->isValid() || !letPass(reachable->path()) || !QFile::copy(program, copy))
        return {};
    QFile::setPermissions(copy, QFile::permissions(program) | QFileDevice::ExeOther | QFileDevice::ReadOther);
    return copy;
}

}

InstallerProcess::InstallerProcess(const SandboxWorld& world, const QStringList& options, const QString& language,
                                   const RunExtras& extras)
{
    const QString program = programFor(extras, reachable_);
    QProcessEnvironment environment = world.environment();
    const QStringList languageArguments = chooseLanguage(environment, language);
    // The UTF-8 locale the build chose for every test (tests/CMakeLists.txt).
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral(TEST_LOCALE));
    environment.remove(QStringLiteral("VORNHOLM_ARCH"));
    // Inserted last, so a test's own values win over the language and locale set above, and can
    // bring back the variable just removed.
    environment.insert(extras.environment);
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(world.home());
    process_.setProgram(program);
    process_.setArguments(languageArguments + (extras.headless ? QStringList { QStringLiteral("--headless") } : QStringList())
                          + options);
    // After "sh -c" and its script, the next word becomes $0 and the rest $@, so the program gets
    // its arguments unchanged, spaces included. The && keeps the program from starting when a
    // mount fails.
    if (!extras.mountsFirst.isEmpty()) {
        // unshare and the shell each replace themselves, so the process id stays the program's.
        process_.setArguments(QStringList { QStringLiteral("-rm"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                            extras.mountsFirst + QStringLiteral(" && exec \"$0\" \"$@\""),
                                            program }
                              + process_.arguments());
        process_.setProgram(QStringLiteral("/usr/bin/unshare"));
    }
    if (!extras.argumentBytes.isEmpty()) {
        // The pointers stay valid as long as the storage, which the process object outlives.
        exec_ = { QFile::encodeName(program) };
        for (const QString& argument : languageArguments)
            exec_.append(argument.toUtf8());
        exec_ += extras.argumentBytes;
        // Marks where the arguments end and the environment begins in the one list. With no
        // language arguments and two given ones it is 3: entries 0 to 2 go to argv_, those from 3
        // on to envp_.
        const qsizetype arguments = exec_.size();
        for (const QString& entry : environment.toStringList())
            exec_.append(entry.toUtf8());
        for (qsizetype i = 0; i < exec_.size(); ++i)
            (i < arguments ? argv_ : envp_).push_back(exec_[i].data());
        // execve() finds the end of both arrays by a null pointer.
        argv_.push_back(nullptr);
        envp_.push_back(nullptr);
    }
    // Runs in the child between fork and exec. The pointers are taken here, after both vectors
    // have their final size; argv is null unless byte arguments were given, and then the child
    // starts the program itself.
    process_.setChildProcessModifier([ignoreChildren = extras.parentIgnoresChildren, output = extras.standardOutput,
                                      user = extras.user, argv = argv_.empty() ? nullptr : argv_.data(), envp = envp_.data()] {
        // An ignored signal stays ignored across exec, where a handler would be reset, so this
        // reaches the program.
        if (ignoreChildren)
            ::signal(SIGCHLD, SIG_IGN);
        if (output >= 0)
            ::dup2(output, STDOUT_FILENO);
        if (user)
            becomeInChild(*user);
        // Its output already goes where the process object reads it.
        if (argv) {
            ::execve(argv[0], argv, envp);
            ::_exit(127);
        }
    });
    process_.start();
    process_.waitForStarted();
    // Kept because the process object reports 0 once the child has ended; 0 here means that it
    // never started.
    pid_ = process_.processId();
}

// Reading empties the process object's buffer, so each piece is added to output_ and repeated
// calls lose nothing.
QByteArray InstallerProcess::output()
{
    output_ += process_.readAllStandardOutput();
    return output_;
}

QByteArray InstallerProcess::errorOutput()
{
    errorOutput_ += process_.readAllStandardError();
    return errorOutput_;
}

// A failed start or a run longer than 120 seconds gives the default Run: not ended normally,
// status -1, no lines.
Run InstallerProcess::finish()
{
    Run run;
    // An end already seen while the test waited for something else counts too.
    if (pid_ == 0 || (process_.state() != QProcess::NotRunning && !process_.waitForFinished(120'000)))
        return run;
    QString text = QString::fromUtf8(output());
    // Without this the final line feed would add an empty last line: "a\nb\n" gives two entries.
    // Empty output still gives one empty entry.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    run.lines = text.split(QLatin1Char('\n'));
    run.endedNormally = process_.exitStatus() == QProcess::NormalExit;
    run.status = process_.exitCode();
    return run;
}

std::optional<QString> mountsUnavailable()
{
    if (!QFileInfo(QStringLiteral("/usr/bin/unshare")).isExecutable())
        return QStringLiteral("no unshare on this system");
    QProcess probe;
    // Tries a real mount with the same unshare options as a run, since a system may grant the
    // namespace and still refuse the mount. The mount goes away with its namespace.
    probe.start(QStringLiteral("/usr/bin/unshare"),
                { QStringLiteral("-rm"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                  QStringLiteral("mount -t tmpfs none \"${TMPDIR:-/tmp}\"") });
    if (!probe.waitForFinished(10'000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return QStringLiteral("this machine gives no mount namespace to a test: ")
            + QString::fromLocal8Bit(probe.readAllStandardError()).trimmed();
    return std::nullopt;
}

Run runInstaller(const SandboxWorld& world, const QStringList& options, const QString& language,
                 const RunExtras& extras)
{
    return InstallerProcess(world, options, language, extras).finish();
}

QStringList sandboxOptions(const SandboxWorld& world)
{
    return { QStringLiteral("--workdir"), world.work(), QStringLiteral("--repo"), world.repoURL() };
}

QStringList installOptions(const SandboxWorld& world)
{
    return sandboxOptions(world) + (installsHere ? QStringList {} : QStringList { QStringLiteral("--no-install") });
}
