// Everything the window asks of the system's own user interface: the open and save panels,
// alerts, the workspace that opens apps and web pages, the notices that call the user back,
// whether the application is in front, and telling the system while a run keeps it busy. Used
// on the main thread only.
// The program uses SystemDialogs; tests answer through a scripted one, with no modal loop.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An open panel for one folder; the chosen folder, or nothing when cancelled.
    virtual std::optional<QString> chooseFolder(const QString& message, bool canCreateFolders) = 0;
    // A save panel whose name field starts with the proposed name; the chosen file, or nothing.
    virtual std::optional<QString> chooseSaveFile(const QString& proposedName) = 0;
    // An alert with the standard acknowledging button.
    virtual void inform(const QString& message, const QString& informative) = 0;
    // An alert with two buttons in this order, the first the default one (Return chooses it);
    // true when the first is chosen.
    virtual bool ask(const QString& message, const QString& informative, const QString& first,
                     const QString& second) = 0;
    // An alert whose first button does what cannot be undone: it is never the default (Return
    // and Escape choose the second); true when the first is chosen.
    virtual bool confirmDestructive(const QString& message, const QString& informative, const QString& destructive,
                                    const QString& cancel) = 0;
    // Opens an app, a file or a web page the way the desktop does.
    virtual void open(const QUrl& url) = 0;
    // Asks the system once whether notices may be posted; a refusal only means none are shown.
    virtual void askToNotify() = 0;
    // Calls the user back to the window: its icon asks for attention and a notice says the text.
    virtual void callBack(QWidget* window, const QString& text) = 0;
    // Whether this application is the one the user works in (on the Mac: the active, frontmost
    // one), whichever of its windows or alerts has the keyboard.
    virtual bool inFront() = 0;
    // Busy: the user started work and waits for it, so the system must not slow the application
    // down while it is in the background (the Mac's App Nap) nor let the computer idle-sleep.
    // Nothing elsewhere.
    virtual void setBusy(bool busy) = 0;
};
