/*
 * Builds the window, starts the game search and the update check after it is shown, and decides
 * whether the process may quit. The window is handed shouldTerminate() as its closing question.
 * Both sides look at the same Installer, whose state picks what the user is asked.
 */
#include "AppDelegate.h"

#include "MainWindow.h"
#include "engine/Language.h"
#include "engine/Upkeep.h"
#include "ui/AccessibleText.h"
#include "ui/Dialogs.h"


AppDelegate::AppDelegate(Dialogs& dialogs, Settings settings)
    : dialogs_(dialogs)
    , inst_(std::move(settings), nullptr, Installer::GameSearch::later)
{
    // Before the window's first widget: a screen reader that is on asks as each one is made.
    installAccessibleTexts();
    // Queued, so the constructor returns first and the window is built when the event loop runs.
    QMetaObject::invokeMethod(this, &AppDelegate::didFinishLaunching, Qt::QueuedConnection);
}

// Defined here because unique_ptr needs the complete MainWindow to delete it.
AppDelegate::~AppDelegate() = default;

void AppDelegate::didFinishLaunching()
{
    window_ = std::make_unique<MainWindow>(inst_, dialogs_, [this] { return shouldTerminate(); });
    window_->show();
    // Must follow show(): placeFirst() uses the native window handle, which a widget lacks until
    // then.
    window_->placeFirst();
    window_->raise();
    window_->activateWindow();
    inst_.searchGameLater();
    lookForUpdate(inst_);
}

bool AppDelegate::shouldTerminate()
{
    bool quit = true;
    if (inst_.running()) {
        quit = dialogs_.ask(L("กำลังติดตั้งอยู่ จะออกเลยไหม?", "Still installing. Quit anyway?"),
                            L("เปิดตัวติดตั้งอีกครั้งแล้วกด ติดตั้ง จะทำต่อจากที่ค้างไว้",
                              "Open the installer again and press Install: it carries on where it stopped."),
                            L("ออก", "Quit"), L("ทำต่อ", "Keep going"));
    } else if (inst_.busy()) {
        // Freeing the build's room or a removal: what it has not removed yet stays.
        quit = dialogs_.ask(L("กำลังลบไฟล์อยู่ จะออกเลยไหม?", "Still removing files. Quit anyway?"),
                            L("ไฟล์ที่ยังไม่ได้ลบจะอยู่ที่เดิม", "What is not removed yet stays where it is."),
                            L("ออก", "Quit"), L("ทำต่อ", "Keep going"));
    }
    // Reached with quit still true when nothing needed a question; refusing leaves the work
    // untouched.
    if (quit)
        inst_.stop();
    return quit;
}
