#include "PortCheckout.h"

#include "engine/steps/SourceGit.h"

#include <QFileInfo>

bool isPortCheckout(const WorkGit& git)
{
    return QFileInfo(git.gitDir()).isDir()
        && git.ok({ QStringLiteral("cat-file"), QStringLiteral("-e"), QStringLiteral("HEAD:tools/build_mac.sh") });
}
