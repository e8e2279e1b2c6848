// What the build made in a checkout of the port: every entry git does not track, the ignored
// ones too, but for the hidden entries at its top (the user's own, and the recovery of a clone or
// an update that was cut short) and anything that holds the game's files or the installed app.
// Freeing them keeps the checkout, which then builds again from the start. Run thread.
#pragma once

#include <QStringList>

class RunHost;
class WorkGit;

// The entries, whole folders where a whole folder is the build's, as absolute paths.
QStringList buildFiles(RunHost& host, const WorkGit& git);

// What they take now; nothing when the work folder is no checkout of the port.
qint64 buildBytes(RunHost& host);

// Removes them under the run lock, saying what each freed; what that freed in all. Throws Failed
// when the folder is no checkout of the port (nothing is removed then) or when some are left.
qint64 freeBuildFiles(RunHost& host);

// "Freed 12.3 GB in ~/Quorvale", in the interface language.
QString freedLine(qint64 bytes, const QString& work);
