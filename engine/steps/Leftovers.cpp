#include "Leftovers.h"

#include "engine/Listing.h"
#include "engine/Paths.h"

#include <QFile>

#include <filesystem>
#include <system_error>

void removeLeftovers(const QString& folder, const QString& prefix)
{
    for (const QString& name : entriesOf(folder)) {
        if (!name.startsWith(prefix))
            continue;
        // remove_all removes a symbolic link itself, never what it points to.
        std::error_code ignored;
        std::filesystem::remove_all(QFile::encodeName(joinPath(folder, name)).toStdString(), ignored);
    }
}
