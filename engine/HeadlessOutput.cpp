#include "HeadlessOutput.h"

#include "Ending.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace {

std::mutex outputMutex;
std::atomic<bool> silenced { false };

// False when the output cannot be waited for.
bool waitUntilWritable()
{
    pollfd output { STDOUT_FILENO, POLLOUT, 0 };
    while (::poll(&output, 1, -1) < 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// A reader that went away ends the process as SIGPIPE would, unless the process is ending already.
void writeAll(const QByteArray& bytes, bool processEnding = false)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        // Output that whoever started us made non-blocking: the reader is behind, not gone.
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitUntilWritable())
            continue;
        if (written < 0 && errno == EPIPE && !processEnding)
            ending::endFor(SIGPIPE);
        if (written <= 0)
            return; // a closed terminal loses the line; the run goes on
        data += written;
        left -= written;
    }
}

}

void printLine(const QString& line)
{
    printEncoded(line.toUtf8() + '\n');
}

void printEncoded(const QByteArray& lines)
{
    std::lock_guard lock(outputMutex);
    if (!silenced)
        writeAll(lines);
}

void printLastLineAndExit(const QString& line, int status)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    outputMutex.lock(); // held until the end, so no line can follow the last one
    if (silenced) {
        // The process ends another way, with its own status; it will not be long.
        outputMutex.unlock();
        for (;;)
            ::pause();
    }
    writeAll(bytes);
    ::_exit(status);
}

void silenceOutput()
{
    silenced = true;
}

void printClosingLine(const QByteArray& line)
{
    std::lock_guard lock(outputMutex);
    writeAll(line, true);
}
