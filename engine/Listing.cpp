#include "Listing.h"

#include <QDir>

QStringList entriesOf(const QString& folder)
{
    if (folder.isEmpty())
        return {}; // QDir would list the current folder
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Unsorted);
}
