// The Mac's answers to the platform queries: sysctl, statfs, CoreFoundation's volume keys.
// Each system call names its header and the macOS that brought it.
#include "Platform.h"
#include "StartEnvironment.h"

#include <QFile>

#include <CoreFoundation/CoreFoundation.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mach-o/dyld.h>
#include <pthread.h>
#include <sys/mount.h>
#include <sys/proc.h>
#include <sys/sysctl.h>
#include <vector>

namespace platform {

std::optional<int> arm64Flag()
{
    int value = 0;
    size_t size = sizeof value;
    // sysctlbyname (sys/sysctl.h, macOS 10.0); hw.optional.arm64 came with macOS 11.0, and an
    // Intel Mac may not have it at all.
    if (sysctlbyname("hw.optional.arm64", &value, &size, nullptr, 0) != 0)
        return std::nullopt;
    return value;
}

std::optional<QString> volumeTypeName(const QString& path)
{
    struct statfs info {};
    // statfs and its f_fstypename (sys/mount.h, macOS 10.0).
    if (statfs(path.toUtf8().constData(), &info) != 0)
        return std::nullopt;
    return QString::fromUtf8(info.f_fstypename, qstrnlen(info.f_fstypename, sizeof info.f_fstypename));
}

// Reads one 64-bit volume capacity key; an absent key counts as 0.
static double capacity(CFDictionaryRef values, CFStringRef key)
{
    const auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(values, key));
    long long bytes = 0;
    // CFDictionaryGetValue (CoreFoundation/CFDictionary.h) and CFNumberGetValue
    // (CoreFoundation/CFNumber.h), macOS 10.0.
    if (number)
        CFNumberGetValue(number, kCFNumberLongLongType, &bytes);
    return double(bytes);
}

std::optional<double> availableBytes(const QString& path)
{
    const QByteArray utf8 = path.toUtf8();
    // CFURLCreateFromFileSystemRepresentation (CoreFoundation/CFURL.h, macOS 10.0).
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(utf8.constData()), utf8.size(), true);
    if (!url)
        return std::nullopt;
    // kCFURLVolumeAvailableCapacityForImportantUsageKey (CoreFoundation/CFURL.h, macOS 10.13) and
    // kCFURLVolumeAvailableCapacityKey (the same header, macOS 10.6).
    const void* keyList[] = { kCFURLVolumeAvailableCapacityForImportantUsageKey,
                              kCFURLVolumeAvailableCapacityKey };
    // CFArrayCreate (CoreFoundation/CFArray.h, macOS 10.0).
    CFArrayRef keys = CFArrayCreate(nullptr, keyList, 2, &kCFTypeArrayCallBacks);
    // CFURLCopyResourcePropertiesForKeys (CoreFoundation/CFURL.h, macOS 10.6).
    CFDictionaryRef values = CFURLCopyResourcePropertiesForKeys(url, keys, nullptr);
    // CFRelease (CoreFoundation/CFBase.h, macOS 10.0).
    CFRelease(keys);
    CFRelease(url);
    if (!values)
        return std::nullopt;
    const double important = capacity(values, kCFURLVolumeAvailableCapacityForImportantUsageKey);
    const double plain = capacity(values, kCFURLVolumeAvailableCapacityKey);
    CFRelease(values);
    return std::max(important, plain);
}

std::optional<quint64> processStartTime(pid_t pid)
{
    int query[] = { CTL_KERN, KERN_PROC, KERN_PROC_PID, pid };
    struct kinfo_proc info {};
    size_t size = sizeof info;
    // sysctl with KERN_PROC_PID, kinfo_proc's p_stat and p_starttime (sys/sysctl.h, sys/proc.h;
    // macOS 10.0).
    if (sysctl(query, 4, &info, &size, nullptr, 0) != 0 || size < sizeof info || info.kp_proc.p_pid != pid)
        return std::nullopt;
    if (info.kp_proc.p_stat == SZOMB)
        return std::nullopt;
    const timeval started = info.kp_proc.p_starttime;
    return quint64(started.tv_sec) * 1000000 + quint64(started.tv_usec);
}

// The processes of the group, zombies included; nothing when the system cannot say.
static std::optional<std::vector<struct kinfo_proc>> groupMembers(pid_t group)
{
    int query[] = { CTL_KERN, KERN_PROC, KERN_PROC_PGRP, group };
    size_t size = 0;
    // sysctl with KERN_PROC_PGRP (sys/sysctl.h, macOS 10.0): first the size, then the list.
    if (sysctl(query, 4, nullptr, &size, nullptr, 0) != 0)
        return std::nullopt;
    // Room for a few more, in case the group grows between the two questions.
    std::vector<struct kinfo_proc> members(size / sizeof(struct kinfo_proc) + 8);
    size = members.size() * sizeof(struct kinfo_proc);
    if (sysctl(query, 4, members.data(), &size, nullptr, 0) != 0)
        return std::nullopt;
    members.resize(size / sizeof(struct kinfo_proc));
    return members;
}

bool groupRuns(pid_t group)
{
    const std::optional<std::vector<struct kinfo_proc>> members = groupMembers(group);
    // kill with signal 0 asks only whether the group exists (signal.h, macOS 10.0).
    if (!members)
        return ::kill(-group, 0) == 0;
    for (const struct kinfo_proc& member : *members) {
        if (member.kp_proc.p_stat != SZOMB)
            return true;
    }
    return false;
}

// The environment the process started with, from KERN_PROCARGS2's strings.
static QList<QByteArray> environmentOf(pid_t pid)
{
    int limitQuery[] = { CTL_KERN, KERN_ARGMAX };
    int limit = 0;
    size_t size = sizeof limit;
    // sysctl with KERN_ARGMAX (sys/sysctl.h, macOS 10.0), then KERN_PROCARGS2 (the same
    // header, macOS 10.3).
    if (sysctl(limitQuery, 2, &limit, &size, nullptr, 0) != 0 || limit <= 0)
        return {};
    std::vector<char> buffer(static_cast<size_t>(limit));
    int query[] = { CTL_KERN, KERN_PROCARGS2, pid };
    size = buffer.size();
    if (sysctl(query, 3, buffer.data(), &size, nullptr, 0) != 0)
        return {};
    return startEnvironment(QByteArrayView(buffer.data(), qsizetype(size)));
}

bool groupMemberHas(pid_t group, const QByteArray& environmentEntry)
{
    for (const struct kinfo_proc& member : groupMembers(group).value_or(std::vector<struct kinfo_proc>())) {
        if (member.kp_proc.p_stat != SZOMB && environmentOf(member.kp_proc.p_pid).contains(environmentEntry))
            return true;
    }
    return false;
}

std::error_code exchangeNames(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // renamex_np with RENAME_SWAP (stdio.h, macOS 10.12).
    if (renamex_np(source.constData(), target.constData(), RENAME_SWAP) == 0)
        return {};
    return { errno, std::generic_category() };
}

void markUserInitiated()
{
    // pthread_set_qos_class_self_np (pthread/qos.h) and QOS_CLASS_USER_INITIATED (sys/qos.h),
    // macOS 10.10.
    pthread_set_qos_class_self_np(QOS_CLASS_USER_INITIATED, 0);
}

bool displayFound()
{
    return true;
}

QString executablePath()
{
    uint32_t size = 0;
    // _NSGetExecutablePath (mach-o/dyld.h, macOS 10.2): first the size, then the path;
    // realpath (stdlib.h, macOS 10.0) resolves its links.
    _NSGetExecutablePath(nullptr, &size);
    std::vector<char> path(size + 1);
    if (_NSGetExecutablePath(path.data(), &size) != 0)
        return {};
    char resolved[PATH_MAX];
    return QString::fromUtf8(::realpath(path.data(), resolved) ? resolved : path.data());
}

}
