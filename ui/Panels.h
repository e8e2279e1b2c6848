// The window's three panel actions: choosing the game folder, choosing the work folder and
// saving the log. Main thread only; each blocks in its panel and reports nothing to the caller.
#pragma once

#include <QString>
#include <QStringList>

class Dialogs;
class Installer;

// Sets the game folder when the chosen folder holds the game's files; otherwise explains why not.
void pickGame(Installer& inst, Dialogs& dialogs);
// Sets the work folder: the chosen folder when it is named "Quorvale", else "Quorvale" inside it.
void pickWork(Installer& inst, Dialogs& dialogs);
// Writes the log to the chosen file after a header of facts for support; a failed write is
// silent.
void saveLog(const Installer& inst, Dialogs& dialogs);

QString workFolderFor(const QString& chosen);
// The lines joined by single line feeds, as UTF-8, replacing the file in one step.
bool writeLog(const QString& path, const QStringList& lines);
