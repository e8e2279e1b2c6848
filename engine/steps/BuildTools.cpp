// The third step: the private build tools in the tools folder (CMake, Ninja, and a Python
// environment holding capstone). Runs on the pipeline thread; each part runs only when its
// result is missing, so a second run downloads nothing.
#include "Steps.h"

#include "RecordNote.h"

#include "engine/FileSystem.h"
#include "engine/RunHost.h"
#include "engine/FailureMessages.h"
#include "engine/Paths.h"
#include "engine/Staging.h"

#include <QFile>

#include <functional>
#include <system_error>

namespace {

// Archives unpack into a staging folder of this kind in the tools folder and only a complete
// result is swapped into place, so that a cut-short unpack never counts as an installed tool.
const QString staging = QStringLiteral(".unpacking-");

// One pinned archive: where it comes from, how it is unpacked and what it puts in place.
struct Archive {
    QString name;   // as the failure line names it
    QString detail; // as the row shows it
    QString address;
    QString sha;
    QString file;
    QString unpacker;
    std::function<QStringList(const QString& into)> unpackArguments;
    QString item;    // what goes into place, relative to the unpack folder and the tools folder alike
    QString program; // relative likewise; there only when the unpack was complete
};

// Downloads, checks and unpacks the archive, swaps the result into place, then deletes the
// archive. An archive that could not be unpacked stays where it is; the next run downloads over
// it, since only the program in place counts.
void installArchive(RunHost& host, const QString& toolsDir, const Archive& archive)
{
    host.set(StepId::buildTools, Step::State::running, archive.detail);
    host.fetch(archive.name, archive.address, archive.sha, archive.file);
    const StagingFolder unpacked(toolsDir, staging);
    if (unpacked.failure()) {
        host.say(QStringLiteral("(could not make a folder to unpack %1 in %2: %3)")
                     .arg(archive.detail, tildePath(toolsDir), *unpacked.failure()));
    }
    if (unpacked.failure() || !host.run(archive.unpacker, archive.unpackArguments(unpacked.path())).succeeded()
        || !exists(joinPath(unpacked.path(), archive.program)))
        throw failures::notUnpacked(archive.detail);
    // Whatever stood in the way (an incomplete copy from an older run) lands in the unpack
    // folder, which goes with it.
    const QString target = joinPath(toolsDir, archive.item);
    const std::error_code error = host.settings().machine.swapInto(joinPath(unpacked.path(), archive.item), target);
    if (error) {
        host.say(QStringLiteral("(could not move the unpacked %1 to %2: %3)")
                          .arg(archive.detail, tildePath(target), QString::fromStdString(error.message())));
        throw failures::notUnpacked(archive.detail);
    }
    QFile::remove(archive.file);
}

Archive cmake(const Settings& settings, const QString& toolsDir)
{
    const QString file = joinPath(toolsDir, QStringLiteral("cmake.tgz"));
    // The archive's top folder is dropped so that CMake.app lands directly in the unpack folder.
    return { QStringLiteral("CMake"), QStringLiteral("cmake"), settings.cmakeURL, settings.cmakeSHA, file,
             settings.programs.tar,
             [file](const QString& into) {
                 return QStringList { QStringLiteral("-xzf"), file, QStringLiteral("-C"), into,
                                      QStringLiteral("--strip-components"), QStringLiteral("1") };
             },
             QStringLiteral("CMake.app"), QStringLiteral("CMake.app/Contents/bin/cmake") };
}

Archive ninja(const Settings& settings, const QString& toolsDir)
{
    const QString file = joinPath(toolsDir, QStringLiteral("ninja.zip"));
    // The program's execute permission comes from the archive.
    return { QStringLiteral("Ninja"), QStringLiteral("ninja"), settings.ninjaURL, settings.ninjaSHA, file,
             settings.programs.unzip,
             [file](const QString& into) {
                 return QStringList { QStringLiteral("-o"), QStringLiteral("-q"), file, QStringLiteral("-d"),
                                      joinPath(into, QStringLiteral("bin")) };
             },
             QStringLiteral("bin/ninja"), QStringLiteral("bin/ninja") };
}

}

void steps::buildTools(RunHost& host)
{
    host.set(StepId::buildTools, Step::State::running);
    const QString toolsDir = host.settings().tools();
    const QString bin = joinPath(toolsDir, QStringLiteral("bin"));
    if (const std::optional<QString> reason = makeFolders(bin)) {
        host.fail(StepId::buildTools, failures::toolsFolderNotMade(tildePath(bin), *reason));
    }
    noteMade(host, [&toolsDir](InstallRecord& record) { record.tools = toolsDir; });
    sweepStaging(toolsDir, staging);
    for (const Archive& archive : { cmake(host.settings(), toolsDir), ninja(host.settings(), toolsDir) }) {
        if (!exists(joinPath(toolsDir, archive.program)))
            installArchive(host, toolsDir, archive);
    }
    const QString python = joinPath(host.settings().venv(), QStringLiteral("bin/python3"));
    if (!host.ok(python, { QStringLiteral("-c"), QStringLiteral("import capstone") })) {
        host.set(StepId::buildTools, Step::State::running, QStringLiteral("Python + capstone"));
        // --clear: an environment that cannot import capstone is made again from nothing.
        ExitStatus status = host.run(host.settings().programs.python3, { QStringLiteral("-m"), QStringLiteral("venv"),
                                                      QStringLiteral("--clear"), host.settings().venv() });
        if (status.succeeded()) {
            status = host.run(python, { QStringLiteral("-m"), QStringLiteral("pip"), QStringLiteral("install"),
                                   QStringLiteral("-q"), QStringLiteral("--disable-pip-version-check"),
                                   QStringLiteral("capstone") });
        }
        if (!status.succeeded())
            throw failures::capstoneNotInstalled();
    }
    host.set(StepId::buildTools, Step::State::done);
}
