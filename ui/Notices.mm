// The Mac's notices: they go through the user-notification centre, which only an app bundle
// has. The file keeps to the few Apple calls they need, each named below with its header and the
// macOS that brought it: on Linux it is checked against GNUstep's headers, which also accept
// names Apple never had.
#include "AppIcon.h"
#include "SystemDialogs.h"

#include "engine/Language.h"

#import <Foundation/Foundation.h>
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
        content.title = applicationTitle().toNSString();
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
