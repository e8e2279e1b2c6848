// The Mac's own programs, as the steps call them there.
#include "SystemPrograms.h"

#include "Programs.h"

namespace platform {

void addSystemPrograms(Programs& p)
{
    p.toolsCheck = { { QStringLiteral("/usr/bin/xcode-select"), { QStringLiteral("-p") } },
                     { QStringLiteral("/usr/bin/xcrun"), { QStringLiteral("--find"), QStringLiteral("clang") } } };
    p.toolsInstall = Command { QStringLiteral("/usr/bin/xcode-select"), { QStringLiteral("--install") } };
    p.copyApp = { QStringLiteral("/usr/bin/ditto"), {} };
    // No helper keeps the Mac awake: the run holds a power assertion of its own (KeepAwake).
}

}
