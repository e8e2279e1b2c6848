/*
 * Asks the operating system about the machine and its volumes: uname everywhere, then sysctl,
 * statfs and CoreFoundation on the Mac, Qt's storage query and statvfs elsewhere. The calls share
 * no state and need no order. A query that fails gives an empty result, so a caller can tell
 * "unknown" from a real 0.
 */
#include "Platform.h"

#include <sys/utsname.h>

#ifdef __APPLE__
#include <CoreFoundation/CoreFoundation.h>
#include <algorithm>
#include <sys/mount.h>
#include <sys/sysctl.h>
#else
#include <QStorageInfo>
#include <sys/statvfs.h>
#endif

namespace platform {

QString machineName()
{
    utsname name {};
    if (uname(&name) != 0)
        return {};
    return QString::fromUtf8(name.machine);
}

#ifdef __APPLE__

std::optional<int> arm64Flag()
{
    int value = 0;
    size_t size = sizeof value;
    // A kernel that does not know the name fails the call, which gives nothing rather than 0.
    if (sysctlbyname("hw.optional.arm64", &value, &size, nullptr, 0) != 0)
        return std::nullopt;
    return value;
}

std::optional<QString> volumeTypeName(const QString& path)
{
    struct statfs info {};
    if (statfs(path.toUtf8().constData(), &info) != 0)
        return std::nullopt;
    // The length is bounded by the array, so a name that fills it without a closing zero is not
    // read past its end.
    return QString::fromUtf8(info.f_fstypename, qstrnlen(info.f_fstypename, sizeof info.f_fstypename));
}

// Reads one 64-bit volume capacity key; an absent key counts as 0.
static double capacity(CFDictionaryRef values, CFStringRef key)
{
    const auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(values, key));
    long long bytes = 0;
    if (number)
        CFNumberGetValue(number, kCFNumberLongLongType, &bytes);
    return double(bytes);
}

std::optional<double> availableBytes(const QString& path)
{
    const QByteArray utf8 = path.toUtf8();
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(utf8.constData()), utf8.size(), true);
    if (!url)
        return std::nullopt;
    const void* keyList[] = { kCFURLVolumeAvailableCapacityForImportantUsageKey,
                              kCFURLVolumeAvailableCapacityKey };
    CFArrayRef keys = CFArrayCreate(nullptr, keyList, 2, &kCFTypeArrayCallBacks);
    CFDictionaryRef values = CFURLCopyResourcePropertiesForKeys(url, keys, nullptr);
    CFRelease(keys);
    CFRelease(url);
    if (!values)
        return std::nullopt;
    // The dictionary owns the numbers it hands out, so both are read before it is released. An
    // absent key gives 0 and loses to the other: 0 and 5 GB give 5 GB.
    const double important = capacity(values, kCFURLVolumeAvailableCapacityForImportantUsageKey);
    const double plain = capacity(values, kCFURLVolumeAvailableCapacityKey);
    CFRelease(values);
    return std::max(important, plain);
}

#else

std::optional<int> arm64Flag()
{
    return std::nullopt;
}

std::optional<QString> volumeTypeName(const QString& path)
{
    const QStorageInfo volume(path);
    if (!volume.isValid())
        return std::nullopt;
    return QString::fromUtf8(volume.fileSystemType());
}

std::optional<double> availableBytes(const QString& path)
{
    struct statvfs info {};
    if (statvfs(path.toUtf8().constData(), &info) != 0)
        return std::nullopt;
    // Free blocks are counted in units of f_frsize: 1000 blocks of 4096 give 4,096,000 bytes. Both
    // are made double first, so the product cannot overflow an integer.
    return double(info.f_bavail) * double(info.f_frsize);
}

#endif

}
