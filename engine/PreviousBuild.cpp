#include "PreviousBuild.h"

#include "AppCopy.h"
#include "FileSystem.h"
#include "Language.h"
#include "Paths.h"
#include "RunHost.h"
#include "Staging.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace {

// The build being kept waits in a staging folder of this kind beside its place.
const QString keeping = QStringLiteral(".Quorvale.app.keeping-");

// Moved on one volume; the system's errno otherwise (EXDEV across volumes).
int moveEntry(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

}

QString previousBuildPlace(const QString& support)
{
    return joinPath(support, QStringLiteral("Previous build/Quorvale.app"));
}

std::optional<QString> wayBackLine(const QString& support)
{
    const QString place = previousBuildPlace(support);
    if (!isWholeApp(place))
        return std::nullopt;
    return L("รุ่นก่อนหน้ายังอยู่ใน %1: ใช้ย้อนกลับได้", "The previous build stays in %1: it is your way back").arg(tildePath(place));
}

bool keepPreviousBuild(RunHost& host, const QString& replaced)
{
    const QString place = previousBuildPlace(host.settings().support);
    const QString folder = QFileInfo(place).path();
    const auto notKept = [&](const QString& reason) {
        host.say(QStringLiteral("(the build before could not be kept in %1: %2)").arg(tildePath(folder), reason));
        return false;
    };
    sweepStaging(folder, keeping);
    // After the swap the staging folder holds the build kept before, and goes with it.
    const StagingFolder holder(folder, keeping);
    if (holder.failure())
        return notKept(*holder.failure());
    const QString kept = joinPath(holder.path(), QStringLiteral("Quorvale.app"));
    if (const int error = moveEntry(replaced, kept); error == EXDEV) {
        if (!copyAppWhole(host, replaced, kept))
            return notKept(QStringLiteral("it could not be copied"));
    } else if (error != 0) {
        return notKept(systemReason(error));
    }
    if (const std::error_code error = host.settings().machine.swapInto(kept, place))
        return notKept(QString::fromStdString(error.message()));
    return true;
}
