/*
 * Places a complete copy of the app in a staging folder made in the same folder as its
 * destination. AppStaging sweeps old leftovers and makes that folder; its copy then relies on
 * copyAppWhole, which tries a clone first and runs the copy program only where cloning is
 * unsupported. Either way the result counts only once isWholeApp accepts it.
 */
#include "AppCopy.h"

#include "FailureMessages.h"
#include "Paths.h"
#include "RunHost.h"

#include <QFileInfo>

namespace {

// The answers of a volume or a system that cannot clone; any other is a real failure.
bool cloningRefused(const std::error_code& error)
{
    // Both names for "not supported" are tested because some systems give them different numbers;
    // cross_device_link means the two paths lie on different volumes.
    return error == std::errc::not_supported || error == std::errc::operation_not_supported
        || error == std::errc::cross_device_link;
}

}

QString appStaging()
{
    return QStringLiteral(".Quorvale.app.installing-");
}

namespace {

// The folder of the app's place, once what ended runs left there is swept.
QString sweptFolderOf(const QString& dest)
{
    const QString folder = QFileInfo(dest).path();
    sweepStaging(folder, appStaging());
    return folder;
}

}

bool isWholeApp(const QString& app)
{
    const QFileInfo info(app);
    // A link to an app elsewhere does not count, nor does a folder without its program.
    return info.isDir() && !info.isSymLink() && exists(joinPath(app, QStringLiteral("Contents/MacOS/Quorvale")));
}

bool copyAppWhole(RunHost& host, const QString& from, const QString& to)
{
    const std::error_code cloned = host.settings().machine.cloneApp(from, to);
    if (!cloned) {
        host.say(QStringLiteral("Cloned %1 (no copy: the clone shares its blocks)").arg(tildePath(from)));
        return isWholeApp(to);
    }
    const QString reason = QString::fromStdString(cloned.message());
    // Any other error ends the attempt here, without trying the copy program.
    if (!cloningRefused(cloned)) {
        host.say(QStringLiteral("(could not clone %1: %2)").arg(tildePath(from), reason));
        return false;
    }
    const Command& copy = host.settings().programs.copyApp;
    host.say(QStringLiteral("(%1 cannot be cloned here: %2; copying it with %3)")
                 .arg(tildePath(from), reason, (QStringList { copy.program } + copy.arguments).join(QLatin1Char(' '))));
    return host.run(copy.program, copy.arguments + QStringList { from, to }).succeeded() && isWholeApp(to);
}

// Each member is built from the one before, so the class must declare folder_, holder_ and app_ in
// this order.
AppStaging::AppStaging(RunHost& host, const QString& dest)
    : host_(host)
    , folder_(sweptFolderOf(dest))
    , holder_(folder_, appStaging())
    , app_(joinPath(holder_.path(), QStringLiteral("Quorvale.app")))
{
}

bool AppStaging::copy(const QString& from)
{
    // The constructor returns nothing, so a staging folder that could not be made is reported
    // here.
    if (holder_.failure()) {
        host_.say(QStringLiteral("(could not make a folder for the copy in %1: %2)").arg(tildePath(folder_), *holder_.failure()));
        return false;
    }
    return copyAppWhole(host_, from, app_);
}

Failed replaceFailure(const QString& dest, const std::error_code& error)
{
    // Since macOS 13 the system may refuse to let one app change another app's bundle.
    if (error == std::errc::operation_not_permitted || error == std::errc::permission_denied)
        return failures::appReplaceRefused();
    return failures::appNotReplaced(tildePath(dest), QString::fromStdString(error.message()));
}
