/*
 * Each question method appends what it was asked to a list and returns an answer the test set
 * beforehand, so no call waits for a user. Tests set the answer fields first, drive the window,
 * and then read the lists. One field, chooseFirst, answers both ask and confirmDestructive, so a
 * test that needs different answers has to change it between the two.
 */
#include "ScriptedDialogs.h"

std::optional<QString> ScriptedDialogs::chooseFolder(const QString& message, bool canCreateFolders)
{
    questions.append({ QStringLiteral("folder"), { message }, canCreateFolders });
    return folder;
}

std::optional<QString> ScriptedDialogs::chooseSaveFile(const QString& proposedName)
{
    // The folder flag is not given, so it keeps its default of false.
    questions.append({ QStringLiteral("save"), { proposedName } });
    return saveFile;
}

void ScriptedDialogs::inform(const QString& message, const QString& informative)
{
    questions.append({ QStringLiteral("inform"), { message, informative } });
}

bool ScriptedDialogs::ask(const QString& message, const QString& informative, const QString& first,
                          const QString& second)
{
    questions.append({ QStringLiteral("ask"), { message, informative, first, second } });
    return chooseFirst;
}

bool ScriptedDialogs::confirmDestructive(const QString& message, const QString& informative,
                                         const QString& destructive, const QString& cancel)
{
    questions.append({ QStringLiteral("destructive"), { message, informative, destructive, cancel } });
    return chooseFirst;
}

void ScriptedDialogs::open(const QUrl& url)
{
    opened.append(url);
}

void ScriptedDialogs::askToNotify()
{
    ++notifyAsked;
}

void ScriptedDialogs::callBack(QWidget*, const QString& text)
{
    callBacks.append(text);
}

bool ScriptedDialogs::inFront()
{
    return front;
}

void ScriptedDialogs::setBusy(bool isBusy)
{
    // Repeats are kept: calls with true, true and false leave three entries.
    busy.append(isBusy);
}
