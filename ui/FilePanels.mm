// The Mac's own panels and notices. The open and save panels are AppKit's, because Qt's puts
// our text in the panel's title, which current macOS does not show; the start folder is left
// unset, so the panel opens where the user last chose something rather than in "/". Notices go
// through the user-notification centre, which only an app bundle has.
#include "SystemDialogs.h"

#include "engine/Language.h"

#import <AppKit/AppKit.h>
#import <UserNotifications/UserNotifications.h>

namespace {

// Application-modal, like the alerts.
bool confirmed(NSSavePanel* panel)
{
    return [panel runModal] == NSModalResponseOK;
}

// Nothing for the bare program (tests, the headless mode): asking for the centre there throws.
UNUserNotificationCenter* notificationCenter()
{
    if (NSBundle.mainBundle.bundleIdentifier == nil)
        return nil;
    return [UNUserNotificationCenter currentNotificationCenter];
}

std::optional<QString> pathOf(NSURL* url)
{
    if (url == nil || !url.fileURL)
        return std::nullopt;
    return QString::fromNSString(url.path);
}

}

std::optional<QString> SystemDialogs::chooseFolder(const QString& message, bool canCreateFolders)
{
    @autoreleasepool {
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
        UNMutableNotificationContent* content = [[UNMutableNotificationContent alloc] init];
        content.title = L("ตัวติดตั้ง Quorvale", "Quorvale Installer").toNSString();
        content.body = text.toNSString();
        content.sound = [UNNotificationSound defaultSound];
        // No trigger: delivered at once. Without permission the centre drops it.
        UNNotificationRequest* request = [UNNotificationRequest requestWithIdentifier:[NSUUID UUID].UUIDString
                                                                              content:content
                                                                              trigger:nil];
        [center addNotificationRequest:request withCompletionHandler:nil];
    }
}
