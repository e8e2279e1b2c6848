// The room files take on disk and the lines that say what a removal freed. Plain file-system
// calls on any thread; links are never followed, nor other file systems entered.
#pragma once

#include <QString>

// What the file, link or folder (with everything in it) takes on its volume; 0 when nothing is
// there. What cannot be read counts as nothing.
qint64 bytesIn(const QString& path);

// A size as people read it: "12.3 GB", "45 MB", "120 KB" (decimal units).
QString sizeText(qint64 bytes);

// "Removed ~/Quorvale/build (12.3 GB)", in the interface language.
QString removedLine(const QString& path, qint64 bytes);
// A link that went alone: what it leads to stays.
QString removedLinkLine(const QString& path);
// An entry of which only a part could go, with what that freed.
QString partlyRemovedLine(const QString& path, qint64 bytes);
