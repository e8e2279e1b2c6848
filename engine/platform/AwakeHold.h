// Keeping the computer from idle sleep from inside this process, where the system has such a
// hold (the Mac's power assertions, which end with the process however it ends); elsewhere a
// helper program does it (Programs::keepAwake). Any thread.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace platform {

// Whether this system has the hold.
bool hasAwakeHold();

// Takes a hold that keeps the computer from idle sleep (the display may still sleep), named
// for the user by the reason; its id, or nothing where the system refuses or has no hold.
std::optional<quint32> holdAwake(const QString& reason);

// Gives back a hold that holdAwake took.
void releaseAwake(quint32 id);

}
