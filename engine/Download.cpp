#include "Installer.h"

#include "Language.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

// The file's SHA-256 as 64 lower-case hex digits, or nothing when the file cannot be read.
// The archives are a few tens of megabytes, so one read and one pass are enough.
std::optional<QString> sha256Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return QString::fromLatin1(QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex());
}

}

void Installer::fetch(const QString& address, const QString& sha, const QString& to)
{
    say(QStringLiteral("downloading ") + address);
    // -f turns an HTTP error into a failure instead of saving the error page; -s keeps the
    // progress meter out of the log. A connection that does not open, or a transfer that makes
    // no progress, within the stall time gives up, retries included, so a run never hangs.
    const QString stall = QString::number(settings.stallTime.count());
    const QStringList arguments { QStringLiteral("-fL"), QStringLiteral("--retry"), QStringLiteral("3"),
                                  QStringLiteral("--connect-timeout"), stall, QStringLiteral("--speed-limit"),
                                  QStringLiteral("1"), QStringLiteral("--speed-time"), stall,
                                  QStringLiteral("--retry-max-time"), stall, QStringLiteral("-s"),
                                  QStringLiteral("-o"), to, address };
    const std::optional<QString> digest = run(settings.programs.curl, arguments) == 0 ? sha256Of(to) : std::nullopt;
    if (!digest)
        throw Failed { L("ดาวน์โหลดไม่สำเร็จ: ", "Download failed: ") + address };
    // Exact comparison: the pinned digests are written in lower case.
    if (*digest != sha)
        throw Failed { L("ไฟล์ที่ดาวน์โหลดไม่ตรงกับที่ควรเป็น: ", "The download does not match its checksum: ") + address };
}
