// What the build step's output costs over a plain pipe. A stand-in build script prints
// build-like lines (a million by default; give another count as the argument) with the eight
// phase lines among them; the real build step runs it headless, as its own process, with its
// output on the null device and then into a pipe, against `bash build_mac.sh | cat > /dev/null`.
#include "PairedRuns.h"
#include "engine/Installer.h"
#include "engine/RunHost.h"
#include "engine/steps/Steps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <future>

namespace {

constexpr int pairs = 7;

// The build step alone, as the pipeline runs it, on the work folder given.
int runBuildStep(const QString& work)
{
    Installer installer;
    installer.headless = true;
    installer.setWorkDir(work);
    installer.setGameDir(work);
    std::promise<int> status;
    installer.perform([&status](RunHost& host) {
        try {
            steps::build(host);
            status.set_value(0);
        } catch (const Failed&) {
            status.set_value(1);
        }
    });
    return status.get_future().get();
}

QString writeBuildScript(const QString& work, long lines)
{
    QDir(work).mkpath(QStringLiteral("tools"));
    const QString path = work + QStringLiteral("/tools/build_mac.sh");
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write("cd \"$(dirname \"$0\")/..\"\n"
                 "/usr/bin/awk -v n=" + QByteArray::number(lines) + " 'BEGIN { for (p = 1; p <= 8; p++) {"
                 " printf \"== %d/8 phase\\n\", p;"
                 " for (i = 1; i <= n / 8; i++) printf \"[%d/%d] Building CXX object src/engine/module_%d.cpp.o\\n\", i, n / 8, i } }'\n"
                 "mkdir -p build/macos/Quorvale.app/Contents/MacOS\n"
                 "touch build/macos/Quorvale.app/Contents/MacOS/Quorvale\n");
    return path;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == QStringLiteral("--step"))
        return runBuildStep(arguments.value(2));

    const long lines = arguments.size() > 1 ? arguments[1].toLong() : 1'000'000;
    QTemporaryDir dir;
    qputenv("HOME", dir.path().toUtf8());
    qputenv("CFFIXED_USER_HOME", dir.path().toUtf8());
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString script = writeBuildScript(work, lines);
    const QStringList step { QCoreApplication::applicationFilePath(), QStringLiteral("--step"), work };
    const QStringList cat { QStringLiteral("/bin/cat") };
    const auto plainPipe = [&] { return runPipeline({ { QStringLiteral("/bin/bash"), script }, cat }); };

    const QString count = QString::number(lines);
    comparePaired(count + QStringLiteral(" lines, build step to the null device against the plain pipe"), pairs,
                  [&] { return runPipeline({ step }); }, plainPipe);
    comparePaired(count + QStringLiteral(" lines, build step into a pipe against the plain pipe"), pairs,
                  [&] { return runPipeline({ step, cat }); }, plainPipe);
    return 0;
}
