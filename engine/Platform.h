// The few operating-system queries the steps need. Every function answers on any thread and
// reports a failed query as an empty result, never as an error.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <sys/types.h>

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

// Whether any process of the group still runs; zombies waiting to be reaped do not count.
bool groupRuns(pid_t group);

}
