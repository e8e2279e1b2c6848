/*
 * Ties a window test to one sandbox world: the Applications folder is created here, while the
 * volumes path is only named, so nothing may exist there yet.
 */
#include "WorldWindow.h"

#include <QDir>

WorldHome::WorldHome(const SandboxWorld& world)
    : environment_(world.home(), world.dataHome())
{
    qunsetenv("VORNHOLM_ARCH");
}

Settings inWorld(const SandboxWorld& world)
{
    Settings settings;
    settings.repo = world.repoURL();
    settings.support = world.support();
    settings.applications = world.home() + QStringLiteral("/Shared Applications");
    settings.volumes = world.home() + QStringLiteral("/Volumes");
    QDir().mkpath(settings.applications);
    return settings;
}
