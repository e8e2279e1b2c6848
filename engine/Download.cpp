#include "RunHost.h"

#include "FailureMessages.h"
#include "Sha256.h"

void RunHost::fetch(const QString& address, const QString& sha, const QString& to)
{
    say(QStringLiteral("downloading ") + address);
    // -f turns an HTTP error into a failure instead of saving the error page; -s keeps the
    // progress meter out of the log. A connection that does not open, or a transfer that makes
    // no progress, within the stall time gives up, retries included, so a run never hangs.
    const QString stall = QString::number(settings().stallTime.count());
    const QStringList arguments { QStringLiteral("-fL"), QStringLiteral("--retry"), QStringLiteral("3"),
                                  QStringLiteral("--connect-timeout"), stall, QStringLiteral("--speed-limit"),
                                  QStringLiteral("1"), QStringLiteral("--speed-time"), stall,
                                  QStringLiteral("--retry-max-time"), stall, QStringLiteral("-s"),
                                  QStringLiteral("-o"), to, address };
    const std::optional<QString> digest
        = run(settings().programs.curl, arguments).succeeded() ? fileSha256(to) : std::nullopt;
    if (!digest)
        throw failures::downloadFailed(address);
    // Exact comparison: the pinned digests are written in lower case.
    if (*digest != sha)
        throw failures::downloadMismatch(address);
}
