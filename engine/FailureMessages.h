// Every message that ends a run, each written once, in the interface language, with its id.
// Plain functions, callable from any thread once the language is chosen.
#pragma once

#include "Failed.h"
#include "LocalCause.h"
#include "LockActivity.h"
#include "RemoteCause.h"

#include <QStringList>

#include <optional>

namespace failures {

// Another installer holds the lock: what it is doing, and its process id when the lock names one.
Failed anotherRun(std::optional<qint64> holder, LockActivity doing);
// A wait ended by stop().
Failed stopped();
// A run or an action ended from outside (Ctrl-C, kill, a closed terminal).
Failed interrupted();

// The download as the user knows it ("CMake"); its address and curl's reason go to the log.
Failed downloadFailed(const QString& what);
Failed downloadMismatch(const QString& what);
// The private tools' folder as shown, and the system's reason.
Failed toolsFolderNotMade(const QString& folder, const QString& reason);
// The tool's name as its row shows it ("cmake", "ninja").
Failed notUnpacked(const QString& tool);
Failed capstoneNotInstalled();

// Headless runs cannot wait for the system's installers, so they end at once.
Failed toolsMissing();
Failed toolsNotInstalled();
Failed rosettaMissing();
Failed rosettaNotInstalled();

// Nothing was given, or the folder given (as shown) is no game folder, and the search found none.
Failed gameNotFound(const std::optional<QString>& given = std::nullopt);

Failed workFolderNotEmpty();
// The work folder as shown: it holds a git repository that is not a checkout of the port.
Failed anotherRepository(const QString& folder);
// The work folder as shown ("~/Quorvale") and the system's reason.
Failed workFolderNotWritable(const QString& folder, const QString& reason);
// The drive's file-system type, as the machine names it ("exfat").
Failed driveNotUsable(const QString& type);
Failed notEnoughSpace(double neededGB, double freeGB);
// The work folder's volume reports no free space at all, or none can be read; `type` may be empty.
Failed noSpaceReported(const QString& folder, const QString& type, double neededGB);
Failed workFolderNotMade(const QString& folder, const QString& reason);
// The address the clone was made from, and why it failed there when git's lines show it.
Failed sourceNotDownloaded(const QString& address, std::optional<RemoteCause> cause);
// The work folder as shown, and why the source could not be written there: a local cause
// explained (LocalCause.h), or git's own reason.
Failed sourceNotWritten(const QString& folder, const QString& reason);
Failed sourceNotWritten(const QString& folder, LocalCause cause);
// The checkout's own commit cannot be read: only a new checkout helps.
Failed sourceDamaged(const QString& folder);

Failed buildFailed();

Failed appNotCopied();
// The system would not let the installer change the old app.
Failed appReplaceRefused();
// The app as shown ("~/Applications/Quorvale.app") and the system's reason.
Failed appNotReplaced(const QString& app, const QString& reason);

// The run's lock cannot be used: the lock file as shown, its folder in full (for the command
// the message gives), the system's reason, and the other user whose the file or the folder is
// when that is the cause (an earlier run with sudo).
Failed lockUnusable(const QString& file, const QString& folder, const QString& reason,
                    const std::optional<QString>& owner);
// What an earlier installer left running, by its group, could not be ended.
Failed leftRunning(qint64 group);
// The option ("--workdir") whose path is not text in the file names' encoding.
Failed pathNotText(const QString& option);
// The update check, freeing the build's room and the removal.
// The work folder as shown, which holds no checkout of the port's source.
Failed noCheckout(const QString& folder);
// Neither an install record nor a checkout where the update check looks.
Failed notInstalledYet();
// git's reason why the server could not be asked.
Failed updateNotChecked(const QString& reason);
// The server answered, but its HEAD names no branch: there is nothing to compare with.
Failed noBranchOnServer();
// What is left, as shown.
Failed notAllRemoved(const QStringList& left);
// A removal stopped before its end: what is still there, as shown.
Failed removalStopped(const QStringList& left);

// Going back: no build before the installed one was kept.
Failed noPreviousBuild();

}
