#include "RunHost.h"

#include "FailureMessages.h"
#include "Sha256.h"

#include <QFile>

void RunHost::fetch(const QString& what, const QString& address, const QString& sha, const QString& to)
{
    say(QStringLiteral("downloading ") + address);
    // -f turns an HTTP error into a failure instead of saving the error page; -s keeps the
    // progress meter out of the log, and -S lets curl's reason for a failure into it. A
    // connection that does not open, or a transfer that makes no progress, within the stall
    // time gives up, retries included, so a run never hangs.
    const QString stall = QString::number(settings().stallTime.count());
    const QStringList arguments { QStringLiteral("-fL"), QStringLiteral("--retry"), QStringLiteral("3"),
                                  QStringLiteral("--connect-timeout"), stall, QStringLiteral("--speed-limit"),
                                  QStringLiteral("1"), QStringLiteral("--speed-time"), stall,
                                  QStringLiteral("--retry-max-time"), stall, QStringLiteral("-s"),
                                  QStringLiteral("-S"), QStringLiteral("-o"), to, address };
    const std::optional<QString> digest
        = run(settings().programs.curl, arguments).succeeded() ? fileSha256(to) : std::nullopt;
    // What did not arrive whole and right is of no use to the next run, and may be what fills
    // the disk.
    if (!digest) {
        QFile::remove(to);
        throw failures::downloadFailed(what);
    }
    // Exact comparison: the pinned digests are written in lower case.
    if (*digest != sha) {
        say(QStringLiteral("(the file from %1 has the SHA-256 digest %2, not %3)").arg(address, *digest, sha));
        QFile::remove(to);
        throw failures::downloadMismatch(what);
    }
}
