// The room files take on disk, and removing them while counting what that frees. Plain
// file-system calls on any thread; links are never followed.
#pragma once

#include <QString>

// What the file, link or folder (with everything in it) takes on its volume; 0 when nothing is
// there. What cannot be read counts as nothing.
qint64 bytesIn(const QString& path);

// A size as people read it: "12.3 GB", "45 MB", "120 KB" (decimal units).
QString sizeText(qint64 bytes);

// Removes the entry as far as it can; what that freed.
qint64 removeMeasured(const QString& path);

// "Removed ~/Quorvale/build (12.3 GB)", in the interface language.
QString removedLine(const QString& path, qint64 bytes);
