// Removing what the installer put on this computer, and only that: the app its record names (or,
// with a record that cannot be read, the app with Quorvale's identifier in the Applications
// folders), the previous build kept in the support folder as the way back, the recorded work
// folder while it is still the checkout the installer made, and the installer's own support folder (tools, Python environment, records). Each is proved to be the
// installer's on disk first; nothing that holds a game folder goes, nothing is removed through
// a link (a link goes alone) or on another file system, and ".git" goes last. The record goes
// with the support folder, last, and only once everything else went: a removal stopped or cut
// short is finished by the next. Takes the run lock. Run thread.
#pragma once

#include "ActionKind.h"

#include <QList>
#include <QString>
#include <QStringList>

class RunHost;

struct Removal {
    enum class Kind { app, previous, work, support, link };
    QString path;
    QString what; // what it is, in the interface language
    qint64 bytes = 0;
    Kind kind = Kind::work;
};

struct RemovalPlan {
    QList<Removal> removals;
    // Said before anything goes, one line each: why a place that could be Quorvale's stays, and
    // a record that could not be read.
    QStringList leftAlone;
    // The record could not be read and no app with Quorvale's identifier was found.
    bool appNotFound = false;
    // The user's own Applications folder was made for the app, and goes with it when empty.
    QString madeApplications;
};

// What removeEverything() would remove now, with sizes. Nothing is changed: no lock file is made
// when none is there, unless `toRemove` says that the removal follows.
RemovalPlan planRemoval(RunHost& host, bool toRemove = false);

// Says the plan's left-alone lines, then removes what it lists, saying each that went with what
// it freed; what went. Throws Failed, naming what is still there, when something could not be
// removed or the removal was stopped.
RemovalPlan removeEverything(RunHost& host);

// "~/Quorvale: the source and the build's files, 14.1 GB"
QString removalLine(const Removal& removal);
// What a removal did in one line: Quorvale was removed, or there was nothing to remove.
QString removalEnding(const RemovalPlan& done);

// "--uninstall": what a removal would remove; with the go-ahead, the removal.
extern const ActionKind uninstallAction;
