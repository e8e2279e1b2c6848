/*
 * Makes a seed repository and a bare one in a temporary home and points an Installer's settings at
 * the bare one. Commits are made in the seed and pushed, so publish is how a test moves upstream
 * ahead of the checkout in work. The free helpers run the real git directly, so their calls do not
 * go through the recording one.
 */
#include "SourceWorld.h"

#include "support/FakeProgram.h"

#include <QDir>
#include <QProcess>

namespace {

bool ran(QProcess& process)
{
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QProcess* started(QProcess& process, const QStringList& arguments)
{
    // The -c options must come before the subcommand. They let commits succeed on a machine where
    // git has no user configured.
    process.start("/usr/bin/git",
                  QStringList { "-c", "user.name=Test", "-c", "user.email=test@example.invalid" } + arguments);
    return &process;
}

}

bool git(const QStringList& arguments)
{
    QProcess process;
    return ran(*started(process, arguments));
}

QString gitOutput(const QStringList& arguments)
{
    QProcess process;
    if (!ran(*started(process, arguments)))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QSet<QString> namesIn(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    return QSet<QString>(names.begin(), names.end());
}

bool cleanAtUpstream(const SourceWorld& world)
{
    const QString head = gitOutput({ "-C", world.work, "rev-parse", "HEAD" });
    // gitOutput is empty on failure, so without the first check two failed rev-parse calls would
    // compare as equal commits.
    return !head.isEmpty() && head == gitOutput({ "-C", world.bare, "rev-parse", "HEAD" })
        && gitOutput({ "-C", world.work, "status", "--porcelain", "--untracked-files=all" }).isEmpty();
}

// home is declared before the members built from its path, and members are made in order of
// declaration, so home.path() is ready here.
SourceWorld::SourceWorld()
    : recordingGit(recordingProgram(home.path() + "/bin", "git", 0, "exec /usr/bin/git \"$@\""))
{
    home.write("seed/README.md", "first\n");
    home.write("seed/.gitignore", "build/\n");
    // The chain stops at the first command that fails. The bare repository is empty until publish
    // pushes main, which carries both commits; both repositories start on main, so the bare one's
    // HEAD names the pushed branch.
    const bool made = git({ "init", "-q", "-b", "main", seed }) && git({ "-C", seed, "add", "-A" })
        && git({ "-C", seed, "commit", "-q", "-m", "first" }) && git({ "init", "-q", "--bare", "-b", "main", bare })
        && publish({ { "tools/build_mac.sh", "second" } }, "second");
    if (!made)
        qFatal("could not make the test repository");
    settings.repo = "file://" + bare;
    settings.programs.git = recordingGit;
    // askedType keeps the last path asked about, while askedSpace below keeps the first.
    settings.machine.volumeType = [this](const QString& path) {
        askedType = path;
        return std::optional<QString>("apfs");
    };
    settings.machine.availableBytes = [this](const QString& path) {
        if (askedSpace.isEmpty())
            askedSpace = path;
        return std::optional<double>(500e9);
    };
}

bool SourceWorld::publish(const QList<std::pair<QString, QByteArray>>& files, const QString& message,
                          const QStringList& removed)
{
    for (const auto& [path, content] : files)
        home.write("seed/" + path, content);
    for (const QString& path : removed)
        QFile::remove(seed + "/" + path);
    // "add -A" stages the removals as well as the new files. Git refuses a commit without changes,
    // so publishing files exactly as they stand returns false.
    return git({ "-C", seed, "add", "-A" }) && git({ "-C", seed, "commit", "-q", "-m", message })
        && git({ "-C", seed, "push", "-q", bare, "main" });
}

std::unique_ptr<Installer> SourceWorld::installer() const
{
    // Each call makes a new Installer on the same work folder, so a test can run a second one over
    // what the first left.
    auto made = std::make_unique<Installer>(settings);
    made->setWorkDir(work);
    return made;
}
