// The system's own panels and alerts, run application-modal on the main thread; the desktop's
// own way of opening things. The open and save panels and the notices live in FilePanels.mm on
// the Mac (AppKit and the user-notification centre); elsewhere FilePanels.cpp has Qt's panels
// and Notices.cpp the tray's messages.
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

private:
    // The notice alone; the icon's request for attention is the same everywhere.
    void notify(const QString& text);
};

// The alert confirmDestructive() shows: the destructive button first, the other the default.
std::unique_ptr<QMessageBox> destructiveAlert(QWidget* parent, const QString& message, const QString& informative,
                                              const QString& destructive, const QString& cancel);
