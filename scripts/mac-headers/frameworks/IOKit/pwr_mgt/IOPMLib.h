// For checking only (scripts/check-mac): nothing is built or run against this file.
// IOKit's power assertions as the Mac's C++ uses them, declared as Apple's documentation gives
// them, each with the macOS that brought it; zig has no IOKit.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <mach/kern_return.h>

#ifdef __cplusplus
extern "C" {
#endif

// IOKit/IOReturn.h
typedef kern_return_t IOReturn;
#define kIOReturnSuccess KERN_SUCCESS

// IOKit/pwr_mgt/IOPMLib.h
typedef uint32_t IOPMAssertionID;
typedef uint32_t IOPMAssertionLevel;
enum {
    kIOPMAssertionLevelOff = 0,
    kIOPMAssertionLevelOn = 255,
};
#define kIOPMAssertionTypePreventUserIdleSystemSleep CFSTR("PreventUserIdleSystemSleep")

QV_CF_SINCE(10.6)
IOReturn IOPMAssertionCreateWithName(CFStringRef AssertionType, IOPMAssertionLevel AssertionLevel,
                                     CFStringRef AssertionName, IOPMAssertionID* AssertionID);
QV_CF_SINCE(10.5) IOReturn IOPMAssertionRelease(IOPMAssertionID AssertionID);

#ifdef __cplusplus
}
#endif
