// Directory listings for the steps' searches and checks. Pure file-system reads, any thread.
#pragma once

#include <QStringList>

// The names in the folder, one level, hidden ones too, in the order the file system gives
// them. A folder that cannot be listed (missing, unreadable, not a folder) counts as empty.
QStringList entriesOf(const QString& folder);
