/*
 * Mounts, resizes and detaches a tmpfs by running the system's mount and umount commands. The
 * result of the first mount decides whether the later steps do anything.
 */
#include "SmallVolume.h"

#include <QDir>
#include <QProcess>

namespace {

bool mount(const QStringList& arguments)
{
    QProcess mount;
    // Shows mount's own error text in the test's output when it refuses.
    mount.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mount.start(QStringLiteral("/bin/mount"), arguments);
    return mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}

QString sizeOption(qint64 bytes)
{
    // tmpfs reads a plain number as bytes: 1048576 gives "size=1048576", which is 1 MiB.
    return QStringLiteral("size=%1").arg(bytes);
}

}

SmallVolume::SmallVolume(const QString& folder, qint64 bytes)
    : folder_(folder)
{
    mounted_ = QDir().mkpath(folder)
        && mount({ QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), sizeOption(bytes),
                   QStringLiteral("tmpfs"), folder });
}

SmallVolume::~SmallVolume()
{
    if (!mounted_)
        return;
    QProcess unmount;
    // A lazy unmount detaches the folder at once, even while a file on it is still open.
    unmount.start(QStringLiteral("/bin/umount"), { QStringLiteral("--lazy"), folder_ });
    unmount.waitForFinished();
}

bool SmallVolume::resize(qint64 bytes)
{
    return mounted_ && mount({ QStringLiteral("-o"), QStringLiteral("remount,") + sizeOption(bytes), folder_ });
}
