// Looking at processes that a test started through the program under test.
#pragma once

#include <QList>
#include <QString>

// Running, and not a zombie waiting to be reaped (this machine's first process may never reap).
bool alive(qint64 pid);

// The process ids written into a file, separated by spaces or line feeds; none if it is missing.
QList<qint64> pidsIn(const QString& file);

// The process and everything it started that still runs, children in other sessions included,
// as the system's process list shows them now.
QList<qint64> processTree(qint64 root);

// Whether the process has a handler of its own for the signal.
bool catchesSignal(qint64 pid, int signal);

// Kills the whole tree at once with SIGKILL, as a crash or a forced quit would.
void killTree(qint64 root);
