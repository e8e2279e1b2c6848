// The part of Apple's UserNotifications framework (macOS 10.14) that the Mac's Objective-C++
// uses and GNUstep lacks, declared as Apple's documentation gives it, for scripts/check-mac.
// Nothing is built against it: on the Mac the SDK's own framework is used.
#pragma once

#import <Foundation/Foundation.h>

// Up to the matching end, a pointer without an annotation counts as nonnull, so only those marked
// nullable may be nil.
NS_ASSUME_NONNULL_BEGIN

typedef NS_OPTIONS(NSUInteger, UNAuthorizationOptions) {
    // Each option is one bit, to be joined with |: Badge and Alert together are 1 | 4 = 5.
    UNAuthorizationOptionBadge = (1 << 0),
    UNAuthorizationOptionSound = (1 << 1),
    UNAuthorizationOptionAlert = (1 << 2),
};

// Alert is deprecated since macOS 11.0 in favour of List and Banner.
typedef NS_OPTIONS(NSUInteger, UNNotificationPresentationOptions) {
    // List is 8 and Banner 16, so both together are 24; Alert keeps its own bit, 4, for systems
    // older than macOS 11.
    UNNotificationPresentationOptionBadge = (1 << 0),
    UNNotificationPresentationOptionSound = (1 << 1),
    UNNotificationPresentationOptionAlert = (1 << 2),
    UNNotificationPresentationOptionList = (1 << 3),
    UNNotificationPresentationOptionBanner = (1 << 4),
};

@interface UNNotificationSound : NSObject
@property (class, readonly, copy) UNNotificationSound* defaultSound;
@end

@interface UNNotificationContent : NSObject
@property (readonly, copy) NSString* title;
@property (readonly, copy) NSString* subtitle;
@property (readonly, copy) NSString* body;
// With nil here the notification makes no sound.
@property (readonly, copy, nullable) UNNotificationSound* sound;
@end

@interface UNMutableNotificationContent : UNNotificationContent
@property (copy) NSString* title;
// The subclass redeclares the inherited readonly properties as writable; copy keeps later edits of
// a mutable string from reaching the content.
@property (copy) NSString* subtitle;
@property (copy) NSString* body;
@property (copy, nullable) UNNotificationSound* sound;
@end

@interface UNNotificationTrigger : NSObject
@property (readonly) BOOL repeats;
@end

@interface UNNotificationRequest : NSObject
@property (readonly, copy) NSString* identifier;
// Declared copy, so that edits to a mutable content do not reach a request already made.
@property (readonly, copy) UNNotificationContent* content;
// A nil trigger means delivery right away.
@property (readonly, copy, nullable) UNNotificationTrigger* trigger;
+ (instancetype)requestWithIdentifier:(NSString*)identifier
                              content:(UNNotificationContent*)content
                              trigger:(nullable UNNotificationTrigger*)trigger;
@end

@interface UNNotification : NSObject
@property (readonly, copy) NSDate* date;
@property (readonly, copy) UNNotificationRequest* request;
@end

@class UNUserNotificationCenter;

// The center holds its delegate weakly, so the owner must keep it alive. An implementation has to
// call the completion handler with the options to present; passing 0 shows nothing.
@protocol UNUserNotificationCenterDelegate <NSObject>
@optional
- (void)userNotificationCenter:(UNUserNotificationCenter*)center
       willPresentNotification:(UNNotification*)notification
         withCompletionHandler:(void (^)(UNNotificationPresentationOptions options))completionHandler;
@end

@interface UNUserNotificationCenter : NSObject
@property (nullable, weak) id<UNUserNotificationCenterDelegate> delegate;
+ (UNUserNotificationCenter*)currentNotificationCenter;
- (void)requestAuthorizationWithOptions:(UNAuthorizationOptions)options
                      completionHandler:(void (^)(BOOL granted, NSError* _Nullable error))completionHandler;
- (void)addNotificationRequest:(UNNotificationRequest*)request
         withCompletionHandler:(nullable void (^)(NSError* _Nullable error))completionHandler;
// The completion handlers may run on a background thread, so code that touches the interface must
// go to the main thread first.
@end

NS_ASSUME_NONNULL_END
