// The queries every POSIX system answers alike; the rest is in platform/Platform*.cpp.
#include "Platform.h"

#include <sys/utsname.h>

namespace platform {

QString machineName()
{
    utsname name {};
    if (uname(&name) != 0)
        return {};
    return QString::fromUtf8(name.machine);
}

}
