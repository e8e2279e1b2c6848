// The Mac's own panels, notices and busy runs. The open and save panels are AppKit's, because
// Qt's puts our text in the panel's title, which current macOS does not show; the start folder
// is left unset, so the panel opens where the user last chose something rather than in "/".
// Notices go through the user-notification centre, which only an app bundle has. A busy run is
// an activity of the process, which App Nap leaves alone. The file keeps to the few Apple calls
// these need, each named below with its header and the macOS that brought it: on Linux it is
// checked against GNUstep's headers, which also accept names Apple never had.
#include "SystemDialogs.h"

#include "engine/Language.h"

#import <AppKit/AppKit.h>
#import <UserNotifications/UserNotifications.h>

// Shows a notice that arrives while the application is in front; without a delegate the
// centre drops it then.
@interface QuorvaleNoticePresenter : NSObject <UNUserNotificationCenterDelegate>
@end

@implementation QuorvaleNoticePresenter

// userNotificationCenter:willPresentNotification:withCompletionHandler:
// (UserNotifications/UNUserNotificationCenter.h, macOS 10.14).
- (void)userNotificationCenter:(UNUserNotificationCenter*)center
       willPresentNotification:(UNNotification*)notification
         withCompletionHandler:(void (^)(UNNotificationPresentationOptions options))completionHandler
{
    // UNNotificationPresentationOptionBanner, List (UserNotifications/UNUserNotificationCenter.h,
    // macOS 11.0) and Sound (the same header, macOS 10.14).
    completionHandler(UNNotificationPresentationOptionBanner | UNNotificationPresentationOptionList
                      | UNNotificationPresentationOptionSound);
}

@end

namespace {

// The activity of the run under way; nil between runs.
id<NSObject> busyActivity = nil;

// Application-modal, like the alerts.
bool confirmed(NSSavePanel* panel)
{
    // -runModal (AppKit/NSSavePanel.h, macOS 10.0); NSModalResponseOK (AppKit/NSWindow.h, macOS 10.9).
    return [panel runModal] == NSModalResponseOK;
}

// Nothing for the bare program (tests, the headless mode): asking for the centre there throws.
UNUserNotificationCenter* notificationCenter()
{
    // NSBundle.mainBundle, bundleIdentifier (Foundation/NSBundle.h, macOS 10.0).
    if (NSBundle.mainBundle.bundleIdentifier == nil)
        return nil;
    // +currentNotificationCenter (UserNotifications/UNUserNotificationCenter.h, macOS 10.14).
    UNUserNotificationCenter* center = [UNUserNotificationCenter currentNotificationCenter];
    // The centre holds its delegate weakly: this one lives as long as the process.
    static QuorvaleNoticePresenter* const presenter = [[QuorvaleNoticePresenter alloc] init];
    // delegate (UserNotifications/UNUserNotificationCenter.h, macOS 10.14).
    center.delegate = presenter;
    return center;
}

std::optional<QString> pathOf(NSURL* url)
{
    // fileURL, path (Foundation/NSURL.h, macOS 10.0).
    if (url == nil || !url.fileURL)
        return std::nullopt;
    return QString::fromNSString(url.path);
}

}

std::optional<QString> SystemDialogs::chooseFolder(const QString& message, bool canCreateFolders)
{
    @autoreleasepool {
        // +openPanel, canChooseDirectories, canChooseFiles, allowsMultipleSelection, URLs
        // (AppKit/NSOpenPanel.h, macOS 10.0); canCreateDirectories (AppKit/NSSavePanel.h, macOS
        // 10.1); message (AppKit/NSSavePanel.h, macOS 10.3); firstObject (Foundation/NSArray.h,
        // macOS 10.6).
        NSOpenPanel* panel = [NSOpenPanel openPanel];
        panel.canChooseDirectories = YES;
        panel.canChooseFiles = NO;
        panel.allowsMultipleSelection = NO;
        panel.canCreateDirectories = canCreateFolders;
        panel.message = message.toNSString();
        if (!confirmed(panel))
            return std::nullopt;
        return pathOf(panel.URLs.firstObject);
    }
}

std::optional<QString> SystemDialogs::chooseSaveFile(const QString& proposedName)
{
    @autoreleasepool {
        // +savePanel, URL (AppKit/NSSavePanel.h, macOS 10.0); canCreateDirectories (the same
        // header, macOS 10.1); nameFieldStringValue (the same header, macOS 10.6).
        NSSavePanel* panel = [NSSavePanel savePanel];
        panel.canCreateDirectories = YES;
        panel.nameFieldStringValue = proposedName.toNSString();
        if (!confirmed(panel))
            return std::nullopt;
        return pathOf(panel.URL);
    }
}

void SystemDialogs::askToNotify()
{
    UNUserNotificationCenter* center = notificationCenter();
    if (center == nil)
        return;
    // The system asks the user once and remembers; a refusal only means no notice is shown.
    // -requestAuthorizationWithOptions:completionHandler:, UNAuthorizationOptionAlert, Sound
    // (UserNotifications/UNUserNotificationCenter.h, macOS 10.14).
    [center requestAuthorizationWithOptions:(UNAuthorizationOptionAlert | UNAuthorizationOptionSound)
                          completionHandler:^(BOOL granted, NSError* error) {
                              (void)granted;
                              (void)error;
                          }];
}

void SystemDialogs::notify(const QString& text)
{
    @autoreleasepool {
        UNUserNotificationCenter* center = notificationCenter();
        if (center == nil)
            return;
        // UNMutableNotificationContent's title, body, sound (UserNotifications/UNNotificationContent.h,
        // macOS 10.14); +defaultSound (UserNotifications/UNNotificationSound.h, macOS 10.14).
        UNMutableNotificationContent* content = [[UNMutableNotificationContent alloc] init];
        content.title = L("ตัวติดตั้ง Quorvale", "Quorvale Installer").toNSString();
        content.body = text.toNSString();
        content.sound = [UNNotificationSound defaultSound];
        // No trigger: delivered at once. Without permission the centre drops it.
        // +requestWithIdentifier:content:trigger: (UserNotifications/UNNotificationRequest.h, macOS
        // 10.14); +UUID, UUIDString (Foundation/NSUUID.h, macOS 10.8);
        // -addNotificationRequest:withCompletionHandler: (UserNotifications/UNUserNotificationCenter.h,
        // macOS 10.14).
        UNNotificationRequest* request = [UNNotificationRequest requestWithIdentifier:[NSUUID UUID].UUIDString
                                                                              content:content
                                                                              trigger:nil];
        [center addNotificationRequest:request withCompletionHandler:nil];
    }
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
