// Standard output of the headless mode: each line goes out whole in one write, so lines
// from the pipeline thread and a reader thread never mix. Callable from any thread. A reader
// that went away ends the process as SIGPIPE would, children first.
#pragma once

#include <QString>
#include <QStringList>

void printLine(const QString& line);

// Several lines in one write, none held back.
void printLines(const QStringList& lines);

// Prints the final line and ends the process at once, from whichever thread is running.
[[noreturn]] void printLastLineAndExit(const QString& line, int status);

// Nothing is printed any more, the final line included: the process is ending another way.
void silenceOutput();
