#include "SessionBus.h"

#include <QFileInfo>
#include <QtGlobal>

void startNoSessionBus()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // The user's bus at its usual place is found without an address, and started by nobody here.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return;
    // An address that names no bus: the library then fails to connect instead of launching one,
    // and the tray falls back to the X11 one, or no notice shows.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}
