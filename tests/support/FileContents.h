// Reading back what a step or a stand-in program wrote, in one call.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The whole file; empty when it cannot be read.
QByteArray contentsOf(const QString& path);

// Everything below the folder, hidden entries too, by path relative to it: a file's contents,
// "folder" for a folder, "link to <target>" for a symbolic link (never followed). A snapshot
// to compare before and after a step, byte for byte.
QMap<QString, QByteArray> treeOf(const QString& folder);
