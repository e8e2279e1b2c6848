#include "Window.h"

#include "AppDelegate.h"
#include "ui/AppIcon.h"
#include "ui/Appearance.h"
#include "ui/SystemDialogs.h"

#include <QApplication>

int runWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setWindowIcon(appIcon());
    useDarkAppearance(app);
    SystemDialogs dialogs;
    AppDelegate delegate(dialogs);
    app.exec();
    return 0;
}
