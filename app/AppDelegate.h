// The window mode's owner: the one Installer of the process, made with the delegate, and the
// one window, built as launching finishes; the game folder and an update are looked for once the
// window is up.
// Every request to quit (closing the window, the system's quit, opening the installed app) asks
// shouldTerminate() first. Main thread only; lives until the process ends.
#pragma once

#include "engine/Installer.h"

#include <QObject>
#include <memory>

class Dialogs;
class MainWindow;

class AppDelegate : public QObject {
    Q_OBJECT

public:
    explicit AppDelegate(Dialogs& dialogs, Settings settings = {});
    ~AppDelegate() override;

    Installer& inst() { return inst_; }
    // Empty until the event loop has started.
    MainWindow* window() const { return window_.get(); }

    // True to quit now. While a run, freeing the build's room or a removal is in progress the
    // user is asked first; quitting ends the work going on (a quiet update check too) and the
    // running child program with everything it started, so no build goes on unseen.
    bool shouldTerminate();

private:
    void didFinishLaunching();

    Dialogs& dialogs_;
    Installer inst_;
    std::unique_ptr<MainWindow> window_;
};
