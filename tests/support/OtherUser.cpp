/*
 * Finds the account, hands files over to it and turns a child process into it. Changing owner and
 * user both need root, which otherUser() checks before it gives out an account.
 */
#include "OtherUser.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<OtherUser> otherUser()
{
    if (::geteuid() != 0)
        return std::nullopt;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return std::nullopt;
    return OtherUser { nobody->pw_uid, nobody->pw_gid };
}

void becomeInChild(const OtherUser& user)
{
    // The user id goes last: once it is changed, the process may no longer change its groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
        ::_exit(126);
}

bool giveTo(const QString& path, const OtherUser& user)
{
    // lchown() changes a link itself, not the file it points to.
    bool given = ::lchown(QFile::encodeName(path).constData(), user.uid, user.gid) == 0;
    QDirIterator below(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    // The call stands before "&& given", so one failure doesn't keep the remaining entries from
    // being handed over.
    while (below.hasNext())
        given = ::lchown(QFile::encodeName(below.next()).constData(), user.uid, user.gid) == 0 && given;
    return given;
}

bool letPass(const QString& folder)
{
    struct stat status {};
    const QByteArray path = QFile::encodeName(folder);
    // The mask drops the file type and keeps the permission bits: 0700 becomes 0701.
    return ::stat(path.constData(), &status) == 0 && ::chmod(path.constData(), (status.st_mode & 07777) | S_IXOTH) == 0;
}

bool seesProcess(const OtherUser& user, qint64 pid)
{
    QProcess ps;
    ps.setChildProcessModifier([user] { becomeInChild(user); });
    ps.start(QStringLiteral("/bin/ps"), { QStringLiteral("-o"), QStringLiteral("pid="), QStringLiteral("-p"),
                                          QString::number(pid) });
    ps.waitForFinished();
    return ps.readAllStandardOutput().trimmed() == QByteArray::number(pid);
}
