// The third step: the private build tools in the tools folder (CMake, Ninja, and a Python
// environment holding capstone). Runs on the pipeline thread; each part runs only when its
// result is missing, so a second run downloads nothing.
#include "engine/Installer.h"
#include "engine/Language.h"
#include "engine/Paths.h"

#include <QFile>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

constexpr int row = 2;

// One pinned archive: where it comes from, where it lands and how it is unpacked.
struct Archive {
    QString detail;
    QString address;
    QString sha;
    QString file;
    Command unpack;
    QString unpackFailure;
};

// Downloads, checks and unpacks the archive, then deletes it. After a failure the archive stays
// where it is; the next run downloads over it, since only the unpacked program counts.
void installArchive(Installer& installer, const Archive& archive)
{
    installer.set(row, Step::State::running, archive.detail);
    installer.fetch(archive.address, archive.sha, archive.file);
    if (installer.run(archive.unpack.program, archive.unpack.arguments) != 0)
        throw Installer::Failed { archive.unpackFailure };
    QFile::remove(archive.file);
}

// Creates the folder and its missing parents; the file system's own reason ends the run.
void makeFolder(const QString& path)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        throw std::runtime_error("Could not create the folder " + path.toStdString() + ": " + error.message());
}

}

void Installer::buildTools()
{
    set(row, Step::State::running);
    const QString toolsDir = tools();
    const QString binDir = joinPath(toolsDir, QStringLiteral("bin"));
    makeFolder(binDir);

    if (!exists(joinPath(toolsDir, QStringLiteral("CMake.app/Contents/bin/cmake")))) {
        const QString file = joinPath(toolsDir, QStringLiteral("cmake.tgz"));
        // The archive's top folder is dropped so that CMake.app lands directly in the tools folder.
        installArchive(*this, { QStringLiteral("cmake"), settings.cmakeURL, settings.cmakeSHA, file,
                                { settings.programs.tar,
                                  { QStringLiteral("-xzf"), file, QStringLiteral("-C"), toolsDir,
                                    QStringLiteral("--strip-components"), QStringLiteral("1") } },
                                QStringLiteral("cmake could not be unpacked") });
    }
    if (!exists(joinPath(binDir, QStringLiteral("ninja")))) {
        const QString file = joinPath(toolsDir, QStringLiteral("ninja.zip"));
        // The program's execute permission comes from the archive.
        installArchive(*this, { QStringLiteral("ninja"), settings.ninjaURL, settings.ninjaSHA, file,
                                { settings.programs.unzip,
                                  { QStringLiteral("-o"), QStringLiteral("-q"), file, QStringLiteral("-d"), binDir } },
                                QStringLiteral("ninja could not be unpacked") });
    }
    const QString python = joinPath(venv(), QStringLiteral("bin/python3"));
    if (!ok(python, { QStringLiteral("-c"), QStringLiteral("import capstone") })) {
        set(row, Step::State::running, QStringLiteral("Python + capstone"));
        // --clear: an environment that cannot import capstone is made again from nothing.
        int status = run(settings.programs.python3, { QStringLiteral("-m"), QStringLiteral("venv"),
                                                      QStringLiteral("--clear"), venv() });
        if (status == 0) {
            status = run(python, { QStringLiteral("-m"), QStringLiteral("pip"), QStringLiteral("install"),
                                   QStringLiteral("-q"), QStringLiteral("--disable-pip-version-check"),
                                   QStringLiteral("capstone") });
        }
        if (status != 0)
            throw Failed { L("ติดตั้ง Python capstone ไม่สำเร็จ", "Python's capstone could not be installed") };
    }
    set(row, Step::State::done);
}
