// Stand-ins for the Mac's own programs on development machines: any C compiler will do, there
// is no system installer to open, and cp copies the app folder the way ditto does (sharing its
// blocks where the file system has reflinks).
#include "SystemPrograms.h"

#include "Programs.h"

#include <QFileInfo>

namespace platform {

namespace {

// systemd's inhibitor holds the lock as long as the program it runs; tail --pid ends with the
// installer, however the installer ends.
std::optional<Command> keepAwake()
{
    const QString inhibit = QStringLiteral("/usr/bin/systemd-inhibit");
    const QString tail = QStringLiteral("/usr/bin/tail");
    if (!QFileInfo(inhibit).isExecutable() || !QFileInfo(tail).isExecutable())
        return std::nullopt;
    return Command { inhibit,
                     { QStringLiteral("--what=sleep"), QStringLiteral("--who=Quorvale Installer"),
                       QStringLiteral("--why=Building Quorvale"), QStringLiteral("--mode=block"), tail,
                       QStringLiteral("-f"), QStringLiteral("/dev/null"), QStringLiteral("--pid") } };
}

}

void addSystemPrograms(Programs& p)
{
    p.toolsCheck = { { QStringLiteral("/usr/bin/cc"), { QStringLiteral("--version") } } };
    p.copyApp = { QStringLiteral("/bin/cp"), { QStringLiteral("-a"), QStringLiteral("--reflink=auto") } };
    p.keepAwake = keepAwake();
}

}
