#include "BuildToolsFixture.h"

#include "Archives.h"
#include "FakeProgram.h"
#include "Stdout.h"

#include "engine/Installer.h"
#include "engine/steps/Steps.h"

#include <QProcess>

ToolDownloads::ToolDownloads()
{
    // An early return leaves server_ null and ready_ false, which is why serveInto may not be
    // called then.
    if (!makeCMakeArchive(served_.filePath("cmake.tar.gz")) || !makeNinjaZip(served_.filePath("ninja-mac.zip"))
        || !makeCapstoneWheel(wheels_.path()))
        return;
    cmakeSHA_ = sha256OfFile(served_.filePath("cmake.tar.gz"));
    ninjaSHA_ = sha256OfFile(served_.filePath("ninja-mac.zip"));
    server_ = std::make_unique<HttpServer>(served_.path());
    qputenv("PIP_NO_INDEX", "1");
    qputenv("PIP_FIND_LINKS", wheels_.path().toUtf8());
    // A SHA-256 is 64 hex digits; a digest that could not be computed is empty and fails here.
    ready_ = server_->listening() && cmakeSHA_.size() == 64 && ninjaSHA_.size() == 64;
}

void ToolDownloads::serveInto(Settings& settings) const
{
    settings.cmakeURL = server_->url(QStringLiteral("cmake.tar.gz"));
    settings.cmakeSHA = cmakeSHA_;
    settings.ninjaURL = server_->url(QStringLiteral("ninja-mac.zip"));
    settings.ninjaSHA = ninjaSHA_;
}

QString toolsRow(const QString& state, const QString& detail)
{
    const QString row = QStringLiteral("[3/7] Build tools (cmake, ninja, Python): ") + state;
    return detail.isEmpty() ? row : row + QLatin1Char(' ') + detail;
}

QString outputOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void placeCMake(const QString& tools)
{
    writeProgram(tools + QStringLiteral("/CMake.app/Contents/bin"), QStringLiteral("cmake"), QStringLiteral("exit 0"));
}

void placeNinja(const QString& tools)
{
    writeProgram(tools + QStringLiteral("/bin"), QStringLiteral("ninja"), QStringLiteral("exit 0"));
}

Ending buildToolsHeadless(Installer& installer, QStringList* printed)
{
    installer.headless = true;
    Ending ending;
    // The step's ending comes back through the captured reference, because standardOutputOf itself
    // returns the printed lines.
    const QStringList lines = standardOutputOf([&] { ending = runOnThread(installer, steps::buildTools); });
    if (printed)
        *printed = lines;
    return ending;
}
