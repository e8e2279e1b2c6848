// Removing everything the installer put on this computer: the installed Quorvale (only the app
// its install record names), the work folder (only a checkout of the port, and never one that
// holds the game's files) and the installer's own support folder (tools, Python environment,
// records). The game's files are never touched. Takes the run lock. Run thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class RunHost;

struct Removal {
    QString path;
    QString what; // what it is, in the interface language
    qint64 bytes = 0;
};

struct RemovalPlan {
    QList<Removal> removals;
    QStringList leftAlone; // why a place that could be Quorvale's stays, one line each
};

// What removeEverything() would remove now, with sizes; nothing is changed.
RemovalPlan planRemoval(RunHost& host);

// Removes what the plan lists, saying what each freed: what was removed, with what each freed,
// and what was left alone. Throws Failed when something could not be removed.
RemovalPlan removeEverything(RunHost& host);

// "~/Quorvale: the source and the build's files, 14.1 GB"
QString removalLine(const Removal& removal);
// What a removal did in one line: Quorvale was removed, or there was nothing to remove.
QString removalEnding(const RemovalPlan& done);
