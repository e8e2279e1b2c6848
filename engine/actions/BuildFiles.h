// What the build made in a checkout of the port: every entry git does not track, the ignored
// ones too, but for the hidden entries at its top (the user's own, and the recovery of a clone or
// an update that was cut short), anything that holds a game folder or the installed app (told by
// identity, not by name), and git repositories of their own that the port does not ignore (a
// mod's, with the player's commits). Freeing them keeps the checkout, which then builds again
// from the start. Run thread.
#pragma once

#include "ActionKind.h"

#include <QStringList>

class RunHost;
class WorkGit;

struct BuildFilesPlan {
    QStringList entries;   // absolute paths, whole folders where a whole folder is the build's
    QList<qint64> bytes;   // what each takes
    QStringList leftAlone; // why an entry that looks like the build's stays, one line each
};

BuildFilesPlan planBuildFiles(RunHost& host, const WorkGit& git);
// The entries alone.
QStringList buildFiles(RunHost& host, const WorkGit& git);

// What they take now; nothing when the work folder is no checkout of the port.
qint64 buildBytes(RunHost& host);

// Removes them under the run lock, saying first what stays and then each entry that went with
// what it freed; what that freed in all. Throws Failed when the folder is no checkout of the port
// (nothing is removed then), when some are left, or when stopped.
qint64 freeBuildFiles(RunHost& host);

// "Freed 12.3 GB in ~/Quorvale", or that there was nothing to free, in the interface language.
QString freedLine(qint64 bytes, const QString& work);

// "--clean": frees the build's files; what that freed as its last line.
extern const ActionKind cleanAction;
