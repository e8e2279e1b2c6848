#include "Window.h"

#include "AppDelegate.h"
#include "ui/AppIcon.h"
#include "ui/Appearance.h"
#include "ui/SystemDialogs.h"

#include <QApplication>

int runWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Closing the one window quits, through the window's own question while a run is going on.
    app.setQuitOnLastWindowClosed(true);
    app.setWindowIcon(appIcon());
    useDarkAppearance(app);
    SystemDialogs dialogs;
    AppDelegate delegate(dialogs);
    app.exec();
    return 0;
}
