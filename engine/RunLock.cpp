#include "RunLock.h"

#include "Paths.h"
#include "Platform.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// "installer PID\n", "run MARK\n" (the entry every child of the run has in its environment),
// then "child PID START\n" while a child runs. The first lines never change while the lock is
// held, so a second installer always reads the holder whole.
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

}

RunLock::RunLock(QByteArray runMark)
    : runMark_(std::move(runMark))
{
}

RunLock::~RunLock()
{
    release();
}

RunLock::Taken RunLock::take(const QString& folder)
{
    release();
    leftRunning_.reset();
    QDir().mkpath(folder);
    const QByteArray path = QFile::encodeName(joinPath(folder, QStringLiteral("install.lock")));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return { true, std::nullopt };
    int locked = -1;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        const bool busy = errno == EWOULDBLOCK;
        const QList<qint64> holder = numbersAfter(readAll(fd), "installer");
        ::close(fd);
        if (!busy)
            return { true, std::nullopt };
        return { false, holder.size() == 1 ? std::optional(holder[0]) : std::nullopt };
    }
    fd_ = fd;
    leftRunning_ = stillRunning(readAll(fd));
    write({});
    return { true, std::nullopt };
}

void RunLock::release()
{
    if (fd_ < 0)
        return;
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
    write(line);
}

void RunLock::write(const QByteArray& childLine)
{
    QByteArray contents = "installer " + QByteArray::number(qint64(::getpid())) + '\n';
    if (!runMark_.isEmpty())
        contents += "run " + runMark_ + '\n';
    contents += childLine;
    // Written over the old contents and then cut to length, so the first line is never missing.
    if (::pwrite(fd_, contents.constData(), size_t(contents.size()), 0) == contents.size())
        ::ftruncate(fd_, off_t(contents.size()));
}
