// Linux holds no sleep lock from inside a process: systemd's inhibitor, a helper program of its
// own, does it there (Programs::keepAwake).
#include "AwakeHold.h"

namespace platform {

bool hasAwakeHold()
{
    return false;
}

std::optional<quint32> holdAwake(const QString&)
{
    return std::nullopt;
}

void releaseAwake(quint32)
{
}

}
