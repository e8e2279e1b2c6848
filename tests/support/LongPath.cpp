/*
 * Pads the home's path with 100-letter names, then adds one last name of exactly the missing
 * length.
 */
#include "LongPath.h"

QString folderOfLength(const TempHome& home, qsizetype length)
{
    QString relative;
    // For a home of 20 characters and a length of 300, one round adds 101; the last name gets 178.
    // It never exceeds 201.
    while (home.path().size() + relative.size() + 202 < length)
        relative += "/" + QString(100, QLatin1Char('d'));
    relative += "/" + QString(length - home.path().size() - relative.size() - 1, QLatin1Char('w'));
    return home.make(relative.mid(1));
}
