// The Mac's power assertions, in IOKit's plain C interface.
#include "AwakeHold.h"

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/pwr_mgt/IOPMLib.h>

namespace platform {

bool hasAwakeHold()
{
    return true;
}

std::optional<quint32> holdAwake(const QString& reason)
{
    // QString::toCFString makes the name with CFStringCreateWithCharacters
    // (CoreFoundation/CFString.h, macOS 10.0); ours to release.
    const CFStringRef name = reason.toCFString();
    IOPMAssertionID id = 0;
    // IOPMAssertionCreateWithName (IOKit/pwr_mgt/IOPMLib.h, macOS 10.6); the type
    // kIOPMAssertionTypePreventUserIdleSystemSleep (the same header, macOS 10.6) keeps the
    // system awake and lets the display sleep, as `caffeinate -i` does.
    const IOReturn result =
        IOPMAssertionCreateWithName(kIOPMAssertionTypePreventUserIdleSystemSleep, kIOPMAssertionLevelOn, name, &id);
    // CFRelease (CoreFoundation/CFBase.h, macOS 10.0).
    CFRelease(name);
    if (result != kIOReturnSuccess)
        return std::nullopt;
    return quint32(id);
}

void releaseAwake(quint32 id)
{
    // IOPMAssertionRelease (IOKit/pwr_mgt/IOPMLib.h, macOS 10.5).
    IOPMAssertionRelease(IOPMAssertionID(id));
}

}
