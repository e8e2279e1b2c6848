// Small path helpers shared by the engine and the window. Paths are plain absolute strings.
#pragma once

#include <QString>

// parent + "/" + name, without doubling the slash after the root folder.
QString joinPath(const QString& parent, const QString& name);

// A path as given on the command line: a leading "~" or "~/" stands for the home folder, other
// paths are relative to the current folder.
QString absolutePath(const QString& given);

// The path as shown to the user: the home folder at its start, as whole folder names, becomes
// "~" ("/Users/ann/Quorvale" is "~/Quorvale", "/Users/annex" stays). A home that is the root
// folder shortens nothing.
QString tildePath(const QString& path);
// Text with the home folder shown as "~" wherever a path names it, as whole folder names: in
// "cd /Users/ann/Quorvale && ls '/Users/ann'" both, in "/Users/annex" or "/backup/Users/ann" none.
QString tildeText(const QString& text);

// Whether anything exists at the path, following symbolic links.
bool exists(const QString& path);

// The path itself if something exists there, else its nearest existing ancestor.
QString nearestExisting(const QString& path);
