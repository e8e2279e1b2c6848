#include "ChildProcess.h"
#include "Installer.h"
#include "LineSplitter.h"
#include "Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// How often a reader with no output looks whether the child has exited while something it
// started still holds the output pipe open.
constexpr int exitCheckMs = 100;

constexpr qsizetype chunkSize = 64 * 1024;

// Reads what the pipe holds now without waiting for more.
void readRest(int fd, const std::function<void(const char*, qsizetype)>& onData)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    char buffer[chunkSize];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        onData(buffer, got);
    }
}

// Reads the child's output until the pipe ends, or until the child has exited and the pipe
// holds nothing more (a program it left running may keep the pipe open for a long time).
void readUntilExit(const ChildProcess& child, const std::function<void(const char*, qsizetype)>& onData)
{
    char buffer[chunkSize];
    pollfd watch { child.output(), POLLIN, 0 };
    for (;;) {
        const int ready = ::poll(&watch, 1, exitCheckMs);
        if (ready > 0) {
            const ssize_t got = ::read(child.output(), buffer, sizeof buffer);
            if (got > 0) {
                onData(buffer, got);
                continue;
            }
            if (got == 0 || errno != EINTR)
                return;
        } else if (ready == 0 && child.hasExited()) {
            readRest(child.output(), onData);
            return;
        }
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
                   const LineHandler& onLines)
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

    // Without a watcher the lines of one read are logged together, in one write or one hand-over
    // to the main thread; with one, each line is logged just before the watcher sees it.
    LineSplitter splitter;
    QStringList lines;
    const auto onLine = [this, &onLines, &lines](const QByteArray& bytes) {
        QString line = withoutColours(decodeLine(bytes));
        if (!onLines) {
            lines.append(std::move(line));
            return;
        }
        say(line);
        onLines(line);
    };
    readUntilExit(*child, [&](const char* data, qsizetype size) {
        splitter.feed(data, size, onLine);
        if (!lines.isEmpty()) {
            sayAll(lines);
            lines.clear();
        }
    });
    const int status = child->wait();
    if (!splitter.pending().isEmpty())
        say(decodeLine(splitter.pending()));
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
    return child->wait() == 0;
}
