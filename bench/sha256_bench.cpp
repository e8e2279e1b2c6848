// How fast downloads are checked: the installer's SHA-256 of a 200 MB file (give another size
// in MB as the argument), as its own process, against sha256sum on the same file, with the
// peak memory of each.
#include "PairedRuns.h"
#include "RandomFile.h"
#include "engine/Sha256.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int pairs = 7;

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == QStringLiteral("--hash")) {
        const std::optional<QString> digest = fileSha256(arguments.value(2));
        std::printf("%s\n", qPrintable(digest.value_or(QStringLiteral("unreadable"))));
        return digest ? 0 : 1;
    }

    const qint64 megabytes = arguments.size() > 1 ? arguments[1].toLongLong() : 200;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("download.bin"));
    if (!writeRandomFile(file, megabytes))
        return 1;
    comparePaired(QString::number(megabytes) + QStringLiteral(" MB, SHA-256 against sha256sum"), pairs,
                  [&] { return runPipeline({ { QCoreApplication::applicationFilePath(), QStringLiteral("--hash"), file } }); },
                  [&] { return runPipeline({ { QStringLiteral("/usr/bin/sha256sum"), file } }); });
    return 0;
}
