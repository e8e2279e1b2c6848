// A process's environment as the Mac's kernel hands it out (sysctl's KERN_PROCARGS2): the
// argument count as an int, the executable's path, NULs padding it, that many arguments, the
// environment, an empty string, then the system's own strings; every string ends with a NUL.
// Plain code, built everywhere, so that the reading is tested on every system.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace platform {

// The environment's entries ("NAME=value"), neither the arguments nor what follows the empty
// string; nothing from a buffer too short for its count, and no entry cut off by the buffer's end.
QList<QByteArray> startEnvironment(QByteArrayView processArguments);

}
