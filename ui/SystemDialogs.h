// The system's own panels and alerts (native ones on the Mac), run application-modal on the
// main thread and centred over the active window; the desktop's own way of opening things.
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
