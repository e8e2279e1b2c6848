// What the install step's copy of the app costs: a stand-in app of 1000 MB (give another size in
// MB as the first argument) made in a folder (the second argument, else a temporary folder; name
// one on a volume with clones or reflinks to see them), then put into a staging name beside it
// three times each way: cloned in one call, as the step first tries, and copied by the copy
// program, as it does when the volume refuses clones. Prints the median time and the room each
// copy took (the volume's free space before and after), or that the volume refused to clone.
#include "PairedRuns.h"
#include "RandomFile.h"
#include "engine/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int rounds = 3;
constexpr qint64 fileMB = 10;

// An app folder of the size in files of 10 MB, as a build's resources are many files.
bool makeApp(const QString& app, qint64 megabytes)
{
    if (!QDir().mkpath(app + QStringLiteral("/Contents/MacOS")) || !QDir().mkpath(app + QStringLiteral("/Contents/Resources")))
        return false;
    if (!writeRandomFile(app + QStringLiteral("/Contents/MacOS/Quorvale"), fileMB))
        return false;
    for (qint64 i = 1; i * fileMB < megabytes; ++i) {
        if (!writeRandomFile(app + QStringLiteral("/Contents/Resources/part%1.bin").arg(i), fileMB))
            return false;
    }
    return true;
}

double freeBytes(const QString& folder)
{
    ::sync();
    struct statvfs volume {};
    if (::statvfs(QFile::encodeName(folder).constData(), &volume) != 0)
        return 0;
    return double(volume.f_bavail) * double(volume.f_frsize);
}

struct Copies {
    std::vector<double> seconds;
    std::vector<double> bytes;
    QString refused;
};

// Puts the app at a new name `rounds` times with the way given, which answers what went wrong.
Copies measure(const QString& folder, const std::function<QString(const QString&)>& way)
{
    Copies figures;
    const QString staging = folder + QStringLiteral("/.Quorvale.app.installing-bench");
    for (int round = 0; round < rounds; ++round) {
        const QString copy = staging + QStringLiteral("/Quorvale.app");
        QDir().mkpath(staging);
        const double before = freeBytes(folder);
        QElapsedTimer timer;
        timer.start();
        figures.refused = way(copy);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        const double after = freeBytes(folder);
        QDir(staging).removeRecursively();
        if (!figures.refused.isEmpty())
            return figures;
        figures.seconds.push_back(seconds);
        figures.bytes.push_back(before - after);
    }
    return figures;
}

void print(const char* way, const Copies& figures)
{
    if (!figures.refused.isEmpty()) {
        std::printf("%-8s refused: %s\n", way, qPrintable(figures.refused));
        return;
    }
    std::printf("%-8s %7.2f s  %8.1f MB taken (median of %d)\n", way, median(figures.seconds), median(figures.bytes) / 1e6, rounds);
}

}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const qint64 megabytes = arguments.size() > 1 ? arguments[1].toLongLong() : 1000;
    QTemporaryDir dir(arguments.size() > 2 ? arguments[2] + QStringLiteral("/install-copy-XXXXXX") : QString());
    const QString app = dir.filePath(QStringLiteral("build/Quorvale.app"));
    if (!dir.isValid() || !makeApp(app, megabytes)) {
        std::fprintf(stderr, "could not make the app in %s\n", qPrintable(dir.path()));
        return 1;
    }
    const Machine machine = Machine::thisMachine();
    const Command copy = Programs::forThisSystem().copyApp;
    std::printf("An app of %lld MB in %s\n", megabytes, qPrintable(dir.path()));
    print("cloned", measure(dir.path(), [&](const QString& to) {
              const std::error_code error = machine.cloneApp(app, to);
              return error ? QString::fromStdString(error.message()) : QString();
          }));
    print("copied", measure(dir.path(), [&](const QString& to) {
              const int status = QProcess::execute(copy.program, copy.arguments + QStringList { app, to });
              return status == 0 ? QString() : QStringLiteral("%1 exited with %2").arg(copy.program).arg(status);
          }));
    return 0;
}
