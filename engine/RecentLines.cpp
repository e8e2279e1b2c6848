#include "RecentLines.h"

#include <algorithm>

namespace {

// Enough for the error lines a failing program prints last; a long line is cut, since its
// start is what names the error.
constexpr size_t lineLimit = 200;
constexpr qsizetype lengthLimit = 1000;

}

void RecentLines::add(const QString& line)
{
    std::lock_guard lock(mutex_);
    keep(line);
}

void RecentLines::addAll(const QStringList& lines)
{
    std::lock_guard lock(mutex_);
    for (qsizetype i = std::max<qsizetype>(0, lines.size() - qsizetype(lineLimit)); i < lines.size(); ++i)
        keep(lines[i]);
}

void RecentLines::clear()
{
    std::lock_guard lock(mutex_);
    lines_.clear();
}

QStringList RecentLines::newestFirst() const
{
    std::lock_guard lock(mutex_);
    return QStringList(lines_.rbegin(), lines_.rend());
}

void RecentLines::keep(const QString& line)
{
    lines_.push_back(line.left(lengthLimit));
    if (lines_.size() > lineLimit)
        lines_.pop_front();
}
