#include "Settings.h"

#include "Paths.h"
#include "Platform.h"
#include "Swap.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

// systemd's inhibitor holds the lock as long as the program it runs; tail --pid ends with the
// installer, however the installer ends.
[[maybe_unused]] std::optional<Command> linuxKeepAwake()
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

Programs Programs::forThisSystem()
{
    Programs p;
    p.rosettaCheck = { QStringLiteral("/usr/bin/arch"), { QStringLiteral("-x86_64"), QStringLiteral("/usr/bin/true") } };
    p.osascript = QStringLiteral("/usr/bin/osascript");
    p.curl = QStringLiteral("/usr/bin/curl");
    p.tar = QStringLiteral("/usr/bin/tar");
    p.unzip = QStringLiteral("/usr/bin/unzip");
    p.python3 = QStringLiteral("/usr/bin/python3");
    p.git = QStringLiteral("/usr/bin/git");
    p.bash = QStringLiteral("/bin/bash");
#ifdef __APPLE__
    p.toolsCheck = { { QStringLiteral("/usr/bin/xcode-select"), { QStringLiteral("-p") } },
                     { QStringLiteral("/usr/bin/xcrun"), { QStringLiteral("--find"), QStringLiteral("clang") } } };
    p.toolsInstall = Command { QStringLiteral("/usr/bin/xcode-select"), { QStringLiteral("--install") } };
    p.copyApp = { QStringLiteral("/usr/bin/ditto"), {} };
    // -i: no idle sleep (the display may still sleep); -w: only while the installer lives.
    p.keepAwake = Command { QStringLiteral("/usr/bin/caffeinate"), { QStringLiteral("-i"), QStringLiteral("-w") } };
#else
    // Development machines: any C compiler will do, there is no system installer to open,
    // and cp copies the app folder the way ditto does.
    p.toolsCheck = { { QStringLiteral("/usr/bin/cc"), { QStringLiteral("--version") } } };
    p.copyApp = { QStringLiteral("/bin/cp"), { QStringLiteral("-R") } };
    p.keepAwake = linuxKeepAwake();
#endif
    return p;
}

Machine Machine::thisMachine()
{
    return { platform::machineName, platform::arm64Flag, platform::volumeTypeName, platform::availableBytes,
             ::swapInto };
}

QString defaultSupportFolder()
{
    // On the Mac the system's idea of the home folder decides, not HOME alone.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return joinPath(base, QStringLiteral("Quorvale Installer"));
}

QString Settings::tools() const
{
    return joinPath(support, QStringLiteral("tools"));
}

QString Settings::venv() const
{
    return joinPath(tools(), QStringLiteral("venv"));
}
