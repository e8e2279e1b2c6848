/*
 * Supplies the defaults a Settings object starts with, and derives the tool folders from its
 * support folder.
 */
#include "Settings.h"

#include "Listing.h"
#include "Paths.h"
#include "platform/Platform.h"
#include "platform/TreeClone.h"
#include "Staging.h"

#include <QStandardPaths>

Machine Machine::thisMachine()
{
    // These fill Machine's fields by position, so keep the order of its declaration: swapInto and
    // cloneApp share a signature, and exchanging them would still compile. The leading :: picks
    // the free function over the field of the same name.
    return { platform::machineName, platform::arm64Flag, platform::volumeTypeName, platform::availableBytes,
             ::swapInto, entriesOf, platform::cloneTree };
}

QString portRepository()
{
    return QStringLiteral("https://github.com/brackenfold/quorvale.git");
}

bool intelBuildAsked()
{
    // Only this exact value counts; an unset variable gives false.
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
