// How much the process runner costs over a plain pipe: a child prints about a million short
// lines through run() in headless mode (standard output on the null device), against /bin/cat
// passing the same bytes from one pipe to the null device. Prints both times and their ratio.
#include "engine/Installer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int lineCount = 1'000'000;

QString writeLines(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("output.txt");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (int i = 0; i < lineCount; ++i)
        file.write(QByteArray("[") + QByteArray::number(i) + "] compiling src/module.cpp\n");
    return path;
}

double runnerSeconds(const QString& lines)
{
    Installer installer;
    installer.headless = true;
    QElapsedTimer timer;
    timer.start();
    installer.run(QStringLiteral("/bin/cat"), { lines });
    return double(timer.nsecsElapsed()) / 1e9;
}

double plainPipeSeconds(const QString& lines)
{
    QProcess producer;
    QProcess consumer;
    producer.setStandardOutputProcess(&consumer);
    consumer.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    consumer.start(QStringLiteral("/bin/cat"), {});
    producer.start(QStringLiteral("/bin/cat"), { lines });
    producer.waitForFinished(-1);
    consumer.waitForFinished(-1);
    return double(timer.nsecsElapsed()) / 1e9;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("HOME", dir.path().toUtf8());
    qputenv("CFFIXED_USER_HOME", dir.path().toUtf8());
    const QString lines = writeLines(dir);

    // The runner prints every line on standard output: send that to the null device and keep
    // the real output for the results.
    const int results = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    const double pipe = plainPipeSeconds(lines);
    const double runner = runnerSeconds(lines);
    ::dup2(results, STDOUT_FILENO);

    std::printf("%d lines: runner %.3f s, plain pipe %.3f s, ratio %.1f\n", lineCount, runner, pipe, runner / pipe);
    return 0;
}
