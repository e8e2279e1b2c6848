// Changes to the file system that give the system's own reason ("Not a directory", "Permission
// denied", ...) when they fail. Plain calls, any thread; nothing is kept between them.
#pragma once

#include <QString>
#include <optional>

// The system's text for an errno value ("Not a directory"), as every helper here gives it.
QString systemReason(int error);

// Makes the folder and its missing parents. Nothing when the folder is there afterwards, else
// the reason.
std::optional<QString> makeFolders(const QString& path);

// Renames a file or folder; nothing on success, else the reason. An entry already at the new
// name may be replaced, so callers look first.
std::optional<QString> renameEntry(const QString& from, const QString& to);

// Removes a file, a link (never what it points to) or a whole folder, as far as it can, never
// into another file system; what cannot be removed stays for a later run to try again.
void removeEntry(const QString& path);
