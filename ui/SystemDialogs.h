// The system's own panels and alerts, run application-modal on the main thread; the desktop's
// own way of opening things. On the Mac, FilePanels.mm has AppKit's open and save panels,
// Notices.mm the user-notification centre's notices and BusyMac.mm the busy run's activity;
// elsewhere FilePanels.cpp has Qt's panels, Notices.cpp the tray's messages and BusyOther.cpp
// nothing.
#pragma once

#include "Dialogs.h"

#include <QMessageBox>

#include <memory>

class SystemDialogs : public Dialogs {
public:
    std::optional<QString> chooseFolder(const QString& message, bool canCreateFolders) override;
    std::optional<QString> chooseSaveFile(const QString& proposedName) override;
    void inform(const QString& message, const QString& informative) override;
    bool ask(const QString& message, const QString& informative, const QString& first,
             const QString& second) override;
    bool confirmDestructive(const QString& message, const QString& informative, const QString& destructive,
                            const QString& cancel) override;
    void open(const QUrl& url) override;
    void askToNotify() override;
    void callBack(QWidget* window, const QString& text) override;
    bool inFront() override;
    void setBusy(bool busy) override;

private:
    // The notice alone; the icon's request for attention is the same everywhere.
    void notify(const QString& text);
};

// An alert titled with the application's name, with its message and the informative text under
// it (rich text when it begins with a tag, such as a list).
std::unique_ptr<QMessageBox> alertBox(QWidget* parent, const QString& message, const QString& informative);

// The alert confirmDestructive() shows: the destructive button first and red, the other the
// default.
std::unique_ptr<QMessageBox> destructiveAlert(QWidget* parent, const QString& message, const QString& informative,
                                              const QString& destructive, const QString& cancel);
