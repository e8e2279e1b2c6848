#include "RunLock.h"

#include "FileSystem.h"
#include "Paths.h"
#include "platform/Platform.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "installer PID\n", then a line naming what the holder does unless it is a run ("check\n",
// "clean\n", "uninstall\n" or "rollback\n"), "run MARK\n" (the entry every child of the run
// has in its environment), then "child PID START\n" while a child runs; while the group an
// earlier run left is being ended, that run's own mark and child lines instead. The first two
// lines never change while the lock is held, so a second installer always reads them whole.
QByteArray readAll(int fd)
{
    QByteArray contents;
    char buffer[512];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || contents.size() > 4096)
            return contents;
        contents.append(buffer, got);
        offset += got;
    }
}

// The numbers after the word at the start of one of the lines.
QList<qint64> numbersAfter(const QByteArray& contents, const QByteArray& word)
{
    for (const QByteArray& line : contents.split('\n')) {
        QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2 || fields.takeFirst() != word)
            continue;
        QList<qint64> numbers;
        for (const QByteArray& field : fields) {
            bool ok = false;
            numbers.append(field.toLongLong(&ok));
            if (!ok)
                return {};
        }
        return numbers;
    }
    return {};
}

// The line after the word, as it is.
QByteArray lineAfter(const QByteArray& contents, const QByteArray& word)
{
    for (const QByteArray& line : contents.split('\n')) {
        if (line.startsWith(word + ' '))
            return line.mid(word.size() + 1);
    }
    return {};
}

// The word of the line that names the activity; none for a run, which older installers wrote
// no line for. A check keeps the word older installers wait for.
QByteArray activityWord(LockActivity doing)
{
    switch (doing) {
    case LockActivity::run: return {};
    case LockActivity::check: return "check";
    case LockActivity::freeingRoom: return "clean";
    case LockActivity::removing: return "uninstall";
    case LockActivity::goingBack: return "rollback";
    }
    return {};
}

// What the holder does, as its lock names it; a lock without such a line is a run's.
LockActivity activityIn(const QByteArray& contents)
{
    const QList<QByteArray> lines = contents.split('\n');
    for (const LockActivity doing :
         { LockActivity::check, LockActivity::freeingRoom, LockActivity::removing, LockActivity::goingBack }) {
        if (lines.contains(activityWord(doing)))
            return doing;
    }
    return LockActivity::run;
}

// The lines of an earlier run that name what it left: its mark and its child.
QByteArray leftLines(const QByteArray& contents)
{
    QByteArray kept;
    for (const QByteArray& line : contents.split('\n')) {
        if (line.startsWith("run ") || line.startsWith("child "))
            kept += line + '\n';
    }
    return kept;
}

// The recorded child's group, if anything of it still runs: the child itself (its id and its
// start time both match), or any process of its group that carries the run's mark, such as a
// compiler whose shell has already ended. Never a group whose number has gone to another program.
std::optional<pid_t> stillRunning(const QByteArray& contents)
{
    const QList<qint64> child = numbersAfter(contents, "child");
    if (child.size() != 2 || child[0] <= 0)
        return std::nullopt;
    const pid_t group = pid_t(child[0]);
    const std::optional<quint64> started = platform::processStartTime(group);
    if (started && *started == quint64(child[1]))
        return group;
    const QByteArray mark = lineAfter(contents, "run");
    if (!mark.isEmpty() && platform::groupMemberHas(group, mark))
        return group;
    return std::nullopt;
}

// The user whose the entry is, when it is not this process's.
std::optional<QString> otherOwner(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || status.st_uid == ::geteuid())
        return std::nullopt;
    const passwd* user = ::getpwuid(status.st_uid);
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(status.st_uid);
}

// A lock file that cannot be opened or locked: the system's reason, and for a refusal the other
// user whose the file, or else its folder, is (an earlier run with sudo leaves root's).
RunLock::Taken unusable(const QString& folder, int error)
{
    RunLock::Taken taken;
    taken.unusable = systemReason(error);
    if (error == EACCES || error == EPERM) {
        taken.owner = otherOwner(RunLock::fileIn(folder));
        if (!taken.owner)
            taken.owner = otherOwner(folder);
    }
    return taken;
}

}

RunLock::RunLock(QByteArray runMark)
    : runMark_(std::move(runMark))
{
}

RunLock::~RunLock()
{
    release();
}

QString RunLock::fileIn(const QString& folder)
{
    return joinPath(folder, QStringLiteral("install.lock"));
}

RunLock::Taken RunLock::take(const QString& folder, LockActivity doing)
{
    release();
    doing_ = doing;
    leftRunning_.reset();
    leftLines_.clear();
    Taken taken;
    taken.unusable = makeFolders(folder);
    if (taken.unusable)
        return taken;
    const int fd = ::open(QFile::encodeName(fileIn(folder)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return unusable(folder, errno);
    int locked = -1;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        const int error = errno;
        const QByteArray contents = readAll(fd);
        const QList<qint64> holder = numbersAfter(contents, "installer");
        ::close(fd);
        if (error != EWOULDBLOCK)
            return unusable(folder, error);
        if (holder.size() == 1)
            taken.holder = holder[0];
        taken.holderDoes = activityIn(contents);
        return taken;
    }
    fd_ = fd;
    const QByteArray earlier = readAll(fd);
    leftRunning_ = stillRunning(earlier);
    if (leftRunning_)
        leftLines_ = leftLines(earlier);
    write(leftRunning_ ? leftLines_ : ownLines({}));
    taken.ok = true;
    return taken;
}

void RunLock::leftEnded()
{
    leftLines_.clear();
    if (fd_ >= 0)
        write(ownLines({}));
}

void RunLock::release()
{
    if (fd_ < 0)
        return;
    if (leftLines_.isEmpty())
        ::ftruncate(fd_, 0);
    ::close(fd_); // closing releases the lock
    fd_ = -1;
}

void RunLock::recordChild(std::optional<pid_t> child)
{
    if (fd_ < 0)
        return;
    QByteArray line;
    if (child) {
        const std::optional<quint64> started = platform::processStartTime(*child);
        if (started)
            line = "child " + QByteArray::number(*child) + ' ' + QByteArray::number(*started) + '\n';
    }
    write(ownLines(line));
}

QByteArray RunLock::ownLines(const QByteArray& childLine) const
{
    if (runMark_.isEmpty())
        return childLine;
    return "run " + runMark_ + '\n' + childLine;
}

void RunLock::write(const QByteArray& lines)
{
    const QByteArray word = activityWord(doing_);
    const QByteArray contents
        = "installer " + QByteArray::number(qint64(::getpid())) + '\n' + (word.isEmpty() ? word : word + '\n') + lines;
    // Written over the old contents and then cut to length, so the first line is never missing.
    if (::pwrite(fd_, contents.constData(), size_t(contents.size()), 0) == contents.size())
        ::ftruncate(fd_, off_t(contents.size()));
}
