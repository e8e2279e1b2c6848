#include "ChildProcess.h"
#include "Installer.h"
#include "LineSplitter.h"
#include "OutputBatch.h"
#include "Paths.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// How often a reader looks whether the child has exited: something the child started may keep
// the output pipe open, quiet or not, long after the child itself has ended.
constexpr int exitCheckMs = 100;

constexpr qsizetype chunkSize = 64 * 1024;

using DataHandler = std::function<void(const char*, qsizetype)>;

// Reads what the pipe holds at this moment, and nothing that arrives after.
void readWhatIsThere(int fd, const DataHandler& onData)
{
    int left = 0;
    if (::ioctl(fd, FIONREAD, &left) != 0)
        return;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    char buffer[chunkSize];
    while (left > 0) {
        const ssize_t got = ::read(fd, buffer, size_t(std::min<int>(left, int(sizeof buffer))));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        onData(buffer, got);
        left -= int(got);
    }
}

// Reads the child's output until the pipe ends, or until the child has exited; then takes what
// the pipe still holds, so a program it left running cannot keep the call waiting.
void readUntilExit(const ChildProcess& child, const DataHandler& onData)
{
    char buffer[chunkSize];
    pollfd watch { child.output(), POLLIN, 0 };
    QElapsedTimer sinceCheck;
    sinceCheck.start();
    for (;;) {
        const int ready = ::poll(&watch, 1, exitCheckMs);
        if (ready > 0) {
            const ssize_t got = ::read(child.output(), buffer, sizeof buffer);
            if (got == 0 || (got < 0 && errno != EINTR))
                return;
            if (got > 0)
                onData(buffer, got);
            if (sinceCheck.elapsed() < exitCheckMs)
                continue;
        }
        if (child.hasExited()) {
            readWhatIsThere(child.output(), onData);
            return;
        }
        sinceCheck.restart();
    }
}

}

QProcessEnvironment Installer::env() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString tools = this->tools();
    const QStringList path {
        joinPath(joinPath(tools, QStringLiteral("venv")), QStringLiteral("bin")),
        joinPath(tools, QStringLiteral("bin")),
        joinPath(tools, QStringLiteral("CMake.app/Contents/bin")),
        QStringLiteral("/usr/bin"),
        QStringLiteral("/bin"),
        QStringLiteral("/usr/sbin"),
        QStringLiteral("/sbin"),
    };
    environment.insert(QStringLiteral("PATH"), path.join(QLatin1Char(':')));
    environment.insert(QStringLiteral("PYTHONNOUSERSITE"), QStringLiteral("1"));
    environment.remove(QStringLiteral("PYTHONPATH"));
    return environment;
}

int Installer::run(const QString& program, const QStringList& arguments, const std::optional<QString>& cwd,
                   const LineHandler& onLines, const LineFilter& mayMatter)
{
    if (stopping())
        return -1;
    QString error;
    std::optional<ChildProcess> child
        = ChildProcess::start({ program, arguments, env().toStringList(), cwd, true, false }, error);
    if (!child) {
        say(QStringLiteral("! ") + program + QStringLiteral(": ") + error);
        return -1;
    }
    // stop() may have come between the test above and the start: end this child too.
    if (stopping())
        terminateChildren();
    runLock_.recordChild(child->pid());

    // The lines of one read go out together; before the handler sees a line, every line up to
    // it is out, so whatever the handler prints follows them as it would line by line.
    OutputBatch batch(headless ? OutputBatch::HandOver() : [this](const QStringList& lines) { postLines(lines); },
                      recent_);
    const auto handOn = [&](const QString& line) {
        batch.flush();
        onLines(line);
    };
    const auto onLine = [&](const QByteArray& bytes) {
        if (isPlainText(bytes)) {
            batch.addPlain(bytes);
            if (onLines && (!mayMatter || mayMatter(bytes)))
                handOn(decodeLine(bytes));
            return;
        }
        const QString line = withoutColours(decodeLine(bytes));
        batch.add(line);
        if (onLines)
            handOn(line);
    };
    LineSplitter splitter;
    readUntilExit(*child, [&](const char* data, qsizetype size) {
        splitter.feed(data, size, onLine);
        batch.flush();
    });
    const int status = child->wait();
    runLock_.recordChild(std::nullopt);
    if (const QByteArray rest = splitter.rest(); !rest.isEmpty())
        say(decodeLine(rest));
    return status;
}

bool Installer::ok(const QString& program, const QStringList& arguments)
{
    if (stopping())
        return false;
    QString error;
    std::optional<ChildProcess> child
        = ChildProcess::start({ program, arguments, env().toStringList(), std::nullopt, false, true }, error);
    if (!child)
        return false;
    if (stopping())
        terminateChildren();
    runLock_.recordChild(child->pid());
    const int status = child->wait();
    runLock_.recordChild(std::nullopt);
    return status == 0;
}
