// Notices off the Mac: the tray's message balloon, where the desktop has a tray; else none.
#include "AppIcon.h"
#include "SystemDialogs.h"

#include "engine/Language.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

constexpr int placedPollMs = 50;
constexpr int placedWaitMs = 2000;
constexpr int shownMs = 10000;

// One notice with a tray icon of its own, removed with the balloon. The tray places a new icon
// a moment after it is shown, and a balloon asked for before then appears in the screen's corner,
// so the balloon waits for the icon's place (a while at most: some trays never tell it, and
// their desktop places the notice itself).
class TrayNotice : public QObject {
public:
    TrayNotice(const QString& text, QObject* parent)
        : QObject(parent)
        , icon_(appIcon())
        , text_(text)
    {
        icon_.show();
        connect(&icon_, &QSystemTrayIcon::messageClicked, this, &QObject::deleteLater);
        connect(&poll_, &QTimer::timeout, this, &TrayNotice::showOncePlaced);
        waited_.start();
        poll_.start(placedPollMs);
    }

private:
    void showOncePlaced()
    {
        if (icon_.geometry().isEmpty() && !waited_.hasExpired(placedWaitMs))
            return;
        poll_.stop();
        icon_.showMessage(applicationTitle(), text_, appIcon(), shownMs);
        QTimer::singleShot(shownMs, this, &QObject::deleteLater);
    }

    QSystemTrayIcon icon_;
    const QString text_;
    QTimer poll_;
    QElapsedTimer waited_;
};

}

void SystemDialogs::askToNotify()
{
}

void SystemDialogs::notify(const QString& text)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages())
        return;
    new TrayNotice(text, qApp);
}
