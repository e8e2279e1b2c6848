/*
 * Raises the stop flag before waking waiters and terminating the children.
 */
#include "ChildProcess.h"
#include "Installer.h"

void Installer::stop()
{
    {
        std::lock_guard lock(waitMutex_);
        stopping_ = true;
    }
    waitWake_.notify_all();
    terminateChildren();
}
