// Notices off the Mac: the tray's message balloon, where the desktop has a tray; else none.
#include "AppIcon.h"
#include "SystemDialogs.h"

#include "engine/Language.h"

#include <QSystemTrayIcon>

void SystemDialogs::askToNotify()
{
}

void SystemDialogs::notify(const QString& text)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages())
        return;
    // One icon for the life of the process: a message needs a visible icon to come from.
    static QSystemTrayIcon* tray = [] {
        auto* icon = new QSystemTrayIcon(appIcon());
        icon->show();
        return icon;
    }();
    tray->showMessage(L("ตัวติดตั้ง Quorvale", "Quorvale Installer"), text, appIcon());
}
