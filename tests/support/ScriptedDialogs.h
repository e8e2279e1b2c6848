// Answers the window's panels and alerts from a script and records every question, so that
// window tests run without any modal loop.
#pragma once

#include "ui/Dialogs.h"

#include <QList>
#include <QStringList>

class ScriptedDialogs : public Dialogs {
public:
    struct Question {
        QString kind;      // "folder", "save", "inform", "ask" or "destructive"
        QStringList texts; // the message first, then the other texts in the order given
        bool canCreateFolders = false;
    };

    // The answers: the folder and the file chosen (nothing: cancelled), and whether "ask" and
    // "destructive" choose their first button.
    std::optional<QString> folder;
    std::optional<QString> saveFile;
    bool chooseFirst = true;
    // Whether the application is in front.
    bool front = true;

    QList<Question> questions;
    QList<QUrl> opened;
    int notifyAsked = 0;
    // The texts of the notices, one per call back to the window.
    QStringList callBacks;
    // Every change of the busy state, in order.
    QList<bool> busy;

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
};
