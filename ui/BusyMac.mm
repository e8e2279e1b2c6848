// A busy run on the Mac is an activity of the process, which App Nap leaves alone. The file keeps
// to the Apple calls this needs, each named below with its header and the macOS that brought it:
// on Linux it is checked against GNUstep's headers, which also accept names Apple never had.
#include "SystemDialogs.h"

#import <Foundation/Foundation.h>

namespace {

// The activity of the run under way; nil between runs.
id<NSObject> busyActivity = nil;

}

void SystemDialogs::setBusy(bool busy)
{
    // NSProcessInfo.processInfo (Foundation/NSProcessInfo.h, macOS 10.0);
    // -beginActivityWithOptions:reason:, -endActivity:, NSActivityUserInitiated (the same header,
    // macOS 10.9). User-initiated work also keeps the computer from idle sleep.
    if (busy && busyActivity == nil) {
        busyActivity = [NSProcessInfo.processInfo beginActivityWithOptions:NSActivityUserInitiated
                                                                    reason:@"Building Quorvale"];
    } else if (!busy && busyActivity != nil) {
        [NSProcessInfo.processInfo endActivity:busyActivity];
        busyActivity = nil;
    }
}
