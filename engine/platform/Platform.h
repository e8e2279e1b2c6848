// The few operating-system queries the steps need, and the one file operation Qt lacks. Every
// function answers on any thread; a failed query is an empty result, never an error, and the
// file operation reports the system's error. Each system answers in a file of its own beside
// this one, which the build chooses; Platform.cpp holds what POSIX answers alike.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <sys/types.h>
#include <system_error>

namespace platform {

// The machine name that uname reports ("arm64" on Apple silicon, "x86_64" on Intel).
QString machineName();

// The kernel's hw.optional.arm64 flag; only the Mac has it.
std::optional<int> arm64Flag();

// The file-system type name of the volume holding the path ("apfs", "exfat", "msdos", …).
std::optional<QString> volumeTypeName(const QString& path);

// The larger of the volume's free space for important use and its plain free space, in bytes.
std::optional<double> availableBytes(const QString& path);

// When the process started, in the system's own units; nothing when no such process runs (a
// zombie waiting to be reaped counts as ended). Tells a process from a later one with its id.
std::optional<quint64> processStartTime(pid_t pid);

// Whether a window can be shown: always on the Mac; elsewhere an X11 or Wayland display, or a
// Qt platform chosen by hand, must be there.
bool displayFound();

// The running program's file, with links resolved; empty when the system cannot say.
QString executablePath();

// Whether any process of the group still runs; zombies waiting to be reaped do not count.
bool groupRuns(pid_t group);

// Whether a running process of the group started with the entry ("NAME=value") in its
// environment. A process whose environment cannot be read (another user's) counts as without.
bool groupMemberHas(pid_t group, const QByteArray& environmentEntry);

// Exchanges what the two paths name, in one step; both must exist on one volume. The system's
// error on failure: invalid_argument, not_supported or function_not_supported when the volume
// or the system cannot exchange names at all.
std::error_code exchangeNames(const QString& from, const QString& to);

// Marks the calling thread as work the user started and is waiting for, so that the Mac runs
// it ahead of background work (its user-initiated quality of service). Nothing elsewhere.
void markUserInitiated();

}
