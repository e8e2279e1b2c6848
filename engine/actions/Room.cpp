/*
 * Measures what a path holds and words sizes and removal results for people, in the interface
 * language.
 */
#include "Room.h"

#include "engine/Language.h"
#include "engine/Paths.h"
#include "engine/TreeWalk.h"

qint64 bytesIn(const QString& path)
{
    return surveyTree(path).bytes;
}

QString sizeText(qint64 bytes)
{
    // The unit is chosen on the exact count, before rounding: 1,500,000,000 gives "1.5 GB",
    // 45,300,000 gives "45 MB" and 400 gives "0 KB".
    if (bytes >= 1'000'000'000)
        return QString::number(double(bytes) / 1e9, 'f', 1) + QStringLiteral(" GB");
    if (bytes >= 1'000'000)
        return QString::number(double(bytes) / 1e6, 'f', 0) + QStringLiteral(" MB");
    return QString::number(double(bytes) / 1e3, 'f', 0) + QStringLiteral(" KB");
}

QString removedLine(const QString& path, qint64 bytes)
{
    return L("ลบ %1 แล้ว (%2)", "Removed %1 (%2)").arg(tildePath(path), sizeText(bytes));
}

QString removedLinkLine(const QString& path)
{
    return L("ลบลิงก์ %1 แล้ว (สิ่งที่ลิงก์ชี้ไปยังอยู่ที่เดิม)", "Removed the link %1 (what it leads to stays)").arg(tildePath(path));
}

QString partlyRemovedLine(const QString& path, qint64 bytes)
{
    return L("ลบ %1 ได้บางส่วน (%2)", "Partly removed %1 (%2)").arg(tildePath(path), sizeText(bytes));
}
