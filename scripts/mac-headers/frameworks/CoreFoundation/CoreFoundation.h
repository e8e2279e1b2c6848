// For checking only (scripts/check-mac): nothing is built or run against this file.
// The few CoreFoundation declarations the Mac's C++ uses, as Apple's documentation gives them,
// each with the macOS that brought it; zig carries Apple's libc headers but no frameworks. A
// call that is not declared here fails the check: add it from Apple's documentation.
#pragma once

#include <stdint.h>

#define QV_CF_SINCE(version) __attribute__((availability(macos, introduced = version)))

#ifdef __cplusplus
extern "C" {
#endif

// CFBase.h
typedef unsigned char Boolean;
typedef uint8_t UInt8;
typedef signed long CFIndex;
typedef const void* CFTypeRef;
typedef const struct __CFAllocator* CFAllocatorRef;
typedef const struct __CFString* CFStringRef;
QV_CF_SINCE(10.0) void CFRelease(CFTypeRef cf);

// CFArray.h
typedef const struct __CFArray* CFArrayRef;
typedef const void* (*CFArrayRetainCallBack)(CFAllocatorRef allocator, const void* value);
typedef void (*CFArrayReleaseCallBack)(CFAllocatorRef allocator, const void* value);
typedef CFStringRef (*CFArrayCopyDescriptionCallBack)(const void* value);
typedef Boolean (*CFArrayEqualCallBack)(const void* value1, const void* value2);
typedef struct {
    CFIndex version;
    CFArrayRetainCallBack retain;
    CFArrayReleaseCallBack release;
    CFArrayCopyDescriptionCallBack copyDescription;
    CFArrayEqualCallBack equal;
} CFArrayCallBacks;
QV_CF_SINCE(10.0) extern const CFArrayCallBacks kCFTypeArrayCallBacks;
QV_CF_SINCE(10.0)
CFArrayRef CFArrayCreate(CFAllocatorRef allocator, const void** values, CFIndex numValues,
                         const CFArrayCallBacks* callBacks);

// CFDictionary.h
typedef const struct __CFDictionary* CFDictionaryRef;
QV_CF_SINCE(10.0) const void* CFDictionaryGetValue(CFDictionaryRef theDict, const void* key);

// CFNumber.h
typedef const struct __CFNumber* CFNumberRef;
typedef CFIndex CFNumberType;
enum {
    kCFNumberLongLongType = 11,
};
QV_CF_SINCE(10.0) Boolean CFNumberGetValue(CFNumberRef number, CFNumberType theType, void* valuePtr);

// CFError.h
typedef struct __CFError* CFErrorRef;

// CFURL.h
typedef const struct __CFURL* CFURLRef;
QV_CF_SINCE(10.0)
CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef allocator, const UInt8* buffer, CFIndex bufLen,
                                                 Boolean isDirectory);
QV_CF_SINCE(10.6)
CFDictionaryRef CFURLCopyResourcePropertiesForKeys(CFURLRef url, CFArrayRef keys, CFErrorRef* error);
QV_CF_SINCE(10.6) extern const CFStringRef kCFURLVolumeAvailableCapacityKey;
QV_CF_SINCE(10.13) extern const CFStringRef kCFURLVolumeAvailableCapacityForImportantUsageKey;

// CFString.h: CFSTR makes a constant string at compile time.
#define CFSTR(text) ((CFStringRef)__builtin___CFStringMakeConstantString("" text ""))

#ifdef __cplusplus
}
#endif
