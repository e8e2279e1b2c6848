// The Mac's answers to the platform queries: sysctl, statfs, CoreFoundation's volume keys.
#include "engine/Platform.h"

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
    if (sysctlbyname("hw.optional.arm64", &value, &size, nullptr, 0) != 0)
        return std::nullopt;
    return value;
}

std::optional<QString> volumeTypeName(const QString& path)
{
    struct statfs info {};
    if (statfs(path.toUtf8().constData(), &info) != 0)
        return std::nullopt;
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
    if (!members)
        return ::kill(-group, 0) == 0;
    for (const struct kinfo_proc& member : *members) {
        if (member.kp_proc.p_stat != SZOMB)
            return true;
    }
    return false;
}

// What the process started with: KERN_PROCARGS2 gives the argument count, the executable's
// path, the arguments and then the environment, each string ended by a NUL.
static QList<QByteArray> startStrings(pid_t pid)
{
    int limitQuery[] = { CTL_KERN, KERN_ARGMAX };
    int limit = 0;
    size_t size = sizeof limit;
    if (sysctl(limitQuery, 2, &limit, &size, nullptr, 0) != 0 || limit <= 0)
        return {};
    std::vector<char> buffer(size_t(limit));
    int query[] = { CTL_KERN, KERN_PROCARGS2, pid };
    size = buffer.size();
    if (sysctl(query, 3, buffer.data(), &size, nullptr, 0) != 0 || size <= sizeof(int))
        return {};
    return QByteArray(buffer.data() + sizeof(int), qsizetype(size - sizeof(int))).split('\0');
}

bool groupMemberHas(pid_t group, const QByteArray& environmentEntry)
{
    for (const struct kinfo_proc& member : groupMembers(group).value_or(std::vector<struct kinfo_proc>())) {
        if (member.kp_proc.p_stat != SZOMB && startStrings(member.kp_proc.p_pid).contains(environmentEntry))
            return true;
    }
    return false;
}

std::error_code exchangeNames(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (renamex_np(source.constData(), target.constData(), RENAME_SWAP) == 0)
        return {};
    return { errno, std::generic_category() };
}

void markUserInitiated()
{
    pthread_set_qos_class_self_np(QOS_CLASS_USER_INITIATED, 0);
}

bool displayFound()
{
    return true;
}

QString executablePath()
{
    uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::vector<char> path(size + 1);
    if (_NSGetExecutablePath(path.data(), &size) != 0)
        return {};
    char resolved[PATH_MAX];
    return QString::fromUtf8(::realpath(path.data(), resolved) ? resolved : path.data());
}

}
