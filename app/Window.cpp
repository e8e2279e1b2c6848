#include "Window.h"

#include "AppDelegate.h"
#include "engine/Ending.h"
#include "engine/Language.h"
#include "engine/platform/Platform.h"
#include "ui/AppIcon.h"
#include "ui/Appearance.h"
#include "ui/FontConfigLoad.h"
#include "ui/SessionBus.h"
#include "ui/SystemDialogs.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int runWindow(int argc, char** argv)
{
    // Without a display Qt would end the process with its own text about its platform plugins.
    if (!platform::displayFound()) {
        const QString line = L("ไม่พบจอภาพ จึงเปิดหน้าต่างไม่ได้ ใช้ --headless เพื่อติดตั้งโดยไม่มีหน้าต่าง "
                               "(หรือลอง scripts/demo)",
                               "No display was found, so the window cannot open: --headless installs without a "
                               "window (or try scripts/demo).");
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
        return 1;
    }
    startNoSessionBus();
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
    // The user quit, after confirming if a run was going on: its children end as on a signal.
    ending::endChildrenForGood();
    return 0;
}
