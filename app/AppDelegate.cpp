#include "AppDelegate.h"

#include "MainWindow.h"
#include "engine/Language.h"
#include "engine/actions/Upkeep.h"
#include "ui/AccessibleText.h"
#include "ui/Dialogs.h"


AppDelegate::AppDelegate(Dialogs& dialogs, Settings settings)
    : dialogs_(dialogs)
    , inst_(std::move(settings), nullptr, Installer::GameSearch::later)
{
    // Before the window's first widget: a screen reader that is on asks as each one is made.
    installAccessibleTexts();
    QMetaObject::invokeMethod(this, &AppDelegate::didFinishLaunching, Qt::QueuedConnection);
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::didFinishLaunching()
{
    window_ = std::make_unique<MainWindow>(inst_, dialogs_, [this] { return shouldTerminate(); });
    window_->show();
    window_->placeFirst();
    window_->raise();
    window_->activateWindow();
    inst_.searchGameLater();
    lookForUpdate(inst_);
}

bool AppDelegate::shouldTerminate()
{
    if (!inst_.running())
        return true;
    const bool quit = dialogs_.ask(L("กำลังติดตั้งอยู่ จะออกเลยไหม?", "Still installing. Quit anyway?"),
                                   L("เปิดตัวติดตั้งอีกครั้งแล้วกด ติดตั้ง จะทำต่อจากที่ค้างไว้",
                                     "Open the installer again and press Install: it carries on where it stopped."),
                                   L("ออก", "Quit"), L("ทำต่อ", "Keep going"));
    if (quit)
        inst_.stop();
    return quit;
}
