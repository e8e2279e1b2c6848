// Small path helpers shared by the engine and the window. Paths are plain absolute strings.
#pragma once

#include <QString>

// parent + "/" + name, without doubling the slash after the root folder.
QString joinPath(const QString& parent, const QString& name);

// A path as given on the command line: relative to the current folder, "~" left alone.
QString absolutePath(const QString& value);

// The path with every occurrence of the home folder replaced by "~", as shown to the user.
QString tildePath(const QString& path);

// Whether anything exists at the path, following symbolic links.
bool exists(const QString& path);

// The path itself if something exists there, else its nearest existing ancestor.
QString nearestExisting(const QString& path);
