/*
 * Points the standard output descriptor at a temporary file during the work, then reads the file
 * back as lines.
 */
#include "Stdout.h"

#include "FileContents.h"

#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

QStringList standardOutputOf(const std::function<void()>& work)
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    // Text buffered earlier would otherwise land in the file.
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(file.handle(), STDOUT_FILENO);
    work();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);

    QStringList lines = QString::fromUtf8(contentsOf(file.fileName())).split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b" and an empty string, which is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
