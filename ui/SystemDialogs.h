// The system's own panels and alerts, run application-modal on the main thread; the desktop's
// own way of opening things. The open and save panels live in FilePanels: AppKit's on the Mac
// (FilePanels.mm), Qt's elsewhere (FilePanels.cpp).
#pragma once

#include "Dialogs.h"

class SystemDialogs : public Dialogs {
public:
    std::optional<QString> chooseFolder(const QString& message, bool canCreateFolders) override;
    std::optional<QString> chooseSaveFile(const QString& proposedName) override;
    void inform(const QString& message, const QString& informative) override;
    bool ask(const QString& message, const QString& informative, const QString& first,
             const QString& second) override;
    void open(const QUrl& url) override;
};
