#include "Runner.h"

#include "ChildProcess.h"
#include "ChildSet.h"
#include "LineSplitter.h"
#include "OutputBatch.h"
#include "OutputSink.h"
#include "RecentLines.h"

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

Runner::Runner(Environments environments, OutputSink& output, RecentLines& recent, ChildWatch watch)
    : environments_(std::move(environments))
    , output_(output)
    , recent_(recent)
    , watch_(std::move(watch))
{
}

void Runner::say(const QString& line)
{
    recent_.add(line);
    output_.line(line);
}

void Runner::stop()
{
    stopping_ = true;
    if (const pid_t child = current_)
        ChildSet::process().terminate(child);
}

std::optional<ChildProcess> Runner::start(const QString& program, const QStringList& arguments,
                                             const std::optional<QString>& cwd, bool captureOutput)
{
    if (stopping_)
        return std::nullopt;
    QString error;
    std::optional<ChildProcess> child
        = ChildProcess::start(
        { program, arguments, program == environments_.gitProgram ? environments_.git : environments_.children, cwd,
          captureOutput, false },
        error);
    if (!child) {
        if (captureOutput)
            say(QStringLiteral("! ") + program + QStringLiteral(": ") + error);
        return std::nullopt;
    }
    current_ = child->pid();
    // stop() may have come between the test above and the start: end this child too.
    if (stopping_)
        ChildSet::process().terminate(child->pid());
    if (watch_)
        watch_(child->pid());
    return child;
}

ExitStatus Runner::finish(ChildProcess& child)
{
    const ExitStatus status = child.wait();
    current_ = 0;
    if (watch_)
        watch_(std::nullopt);
    return status;
}

ExitStatus Runner::run(const QString& program, const QStringList& arguments, const std::optional<QString>& cwd,
                       const LineHandler& onLines, const LineFilter& rowLines)
{
    std::optional<ChildProcess> started = start(program, arguments, cwd, true);
    if (!started)
        return ExitStatus::failure();

    // The lines of one read go out together; before the handler sees a line, every line up to
    // it is out, so whatever the handler prints follows them as it would line by line. A line
    // the handler shows as a row is left out where the rows are printed among the lines.
    OutputBatch batch(output_, recent_);
    const bool rowsPrinted = output_.printsSteps();
    const auto onLine = [&](const QByteArray& bytes) {
        const bool plain = isPlainText(bytes);
        const QString line = plain ? QString() : withoutColours(decodeLine(bytes));
        const bool handled
            = onLines && (!rowLines || rowLines(plain ? QByteArrayView(bytes) : QByteArrayView(line.toUtf8())));
        if (!(handled && rowLines && rowsPrinted)) {
            if (plain)
                batch.addPlain(bytes);
            else
                batch.add(line);
        }
        if (handled) {
            batch.flush();
            onLines(plain ? decodeLine(bytes) : line);
        }
    };
    LineSplitter splitter;
    readUntilExit(*started, [&](const char* data, qsizetype size) {
        splitter.feed(data, size, onLine);
        batch.flush();
    });
    const ExitStatus status = finish(*started);
    if (const QByteArray rest = splitter.rest(); !rest.isEmpty())
        say(decodeLine(rest));
    return status;
}

bool Runner::ok(const QString& program, const QStringList& arguments)
{
    std::optional<ChildProcess> started = start(program, arguments, std::nullopt, false);
    return started && finish(*started).succeeded();
}

std::optional<QStringList> Runner::read(const QString& program, const QStringList& arguments)
{
    std::optional<ChildProcess> started = start(program, arguments, std::nullopt, true);
    if (!started)
        return std::nullopt;
    QStringList lines;
    LineSplitter splitter;
    readUntilExit(*started, [&](const char* data, qsizetype size) {
        splitter.feed(data, size, [&lines](const QByteArray& bytes) { lines.append(decodeLine(bytes)); });
    });
    if (const QByteArray rest = splitter.rest(); !rest.isEmpty())
        lines.append(decodeLine(rest));
    if (!finish(*started).succeeded())
        return std::nullopt;
    return lines;
}
