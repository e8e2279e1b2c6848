// The window module's entry: the application, its delegate and the one window.
#include "AppDelegate.h"
#include "WindowModule.h"
#include "ui/AppIcon.h"
#include "ui/Appearance.h"
#include "ui/FontConfigLoad.h"
#include "ui/SystemDialogs.h"

#include <QApplication>
#include <QTimer>

int quorvaleRunWindow(int argc, char** argv)
{
    const FontConfigLoad fonts;
    QApplication app(argc, argv);
    // Closing the one window quits, through the window's own question while a run is going on.
    app.setQuitOnLastWindowClosed(true);
    useDarkAppearance(app);
    SystemDialogs dialogs;
    AppDelegate delegate(dialogs);
    // The window is made and shown before the loop starts, since the loop's start first connects
    // to the accessibility bus; the application's icon is drawn and sent once it is up.
    QCoreApplication::sendPostedEvents(&delegate, QEvent::MetaCall);
    QTimer::singleShot(0, &app, [&app] { app.setWindowIcon(appIcon()); });
    app.exec();
    return 0;
}
