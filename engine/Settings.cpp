#include "Settings.h"

#include "Listing.h"
#include "Paths.h"
#include "Platform.h"
#include "platform/TreeClone.h"
#include "Staging.h"
#include "platform/SystemPrograms.h"

#include <QStandardPaths>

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
    p.gitRelay = platform::executablePath();
    p.bash = QStringLiteral("/bin/bash");
    platform::addSystemPrograms(p);
    return p;
}

Machine Machine::thisMachine()
{
    return { platform::machineName, platform::arm64Flag, platform::volumeTypeName, platform::availableBytes,
             ::swapInto, entriesOf, platform::cloneTree };
}

QString portRepository()
{
    return QStringLiteral("https://github.com/brackenfold/quorvale.git");
}

bool intelBuildAsked()
{
    return qgetenv("VORNHOLM_ARCH") == "x86_64";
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
