// Standard output of the headless mode: each line goes out whole in one write, so a run's lines
// and the last line of an ending on another thread never mix. Callable from any thread. A
// reader that went away ends the process as SIGPIPE would, children first.
#pragma once

#include <QString>
#include <QByteArray>

void printLine(const QString& line);

// Lines already in UTF-8, each ending with a line feed, in one write.
void printEncoded(const QByteArray& lines);

// Prints the final line and ends the process at once, from whichever thread is running.
[[noreturn]] void printLastLineAndExit(const QString& line, int status);

// Nothing is printed any more, the final line included: the process is ending another way.
void silenceOutput();

// The one line a process that is ending another way prints after silenceOutput(), already in
// UTF-8 with its line feed.
void printClosingLine(const QByteArray& line);
