#include "ExitStatus.h"

#include <cstring>

QString ExitStatus::describe() const
{
    switch (kind) {
    case Kind::exited: return QStringLiteral("exit status %1").arg(number);
    case Kind::signalled:
        return QStringLiteral("killed by signal %1 (%2)").arg(number).arg(QString::fromLocal8Bit(::strsignal(number)));
    case Kind::failed: break;
    }
    return QStringLiteral("could not be run");
}
