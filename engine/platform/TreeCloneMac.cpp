#include "TreeClone.h"

#include <QFile>

#include <cerrno>
#include <sys/clonefile.h>

namespace platform {

std::error_code cloneTree(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // clonefile (sys/clonefile.h, macOS 10.12) clones a whole folder tree in one call; a link at
    // `from` is cloned as the link, never followed.
    if (clonefile(source.constData(), target.constData(), CLONE_NOFOLLOW) == 0)
        return {};
    return { errno, std::generic_category() };
}

}
