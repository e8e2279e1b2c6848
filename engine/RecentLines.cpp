#include "RecentLines.h"

#include <algorithm>

namespace {

// Enough for the error lines a failing program prints last; a long line is cut, since its
// start is what names the error.
constexpr qsizetype lineLimit = 200;
constexpr qsizetype lengthLimit = 1000;
// What is kept before the oldest pieces go: room for the last lines whatever their length.
constexpr qsizetype sizeLimit = lineLimit * lengthLimit;

}

void RecentLines::add(const QString& line)
{
    std::lock_guard lock(mutex_);
    keep(line.left(lengthLimit).toUtf8() + '\n');
}

void RecentLines::addAll(const QStringList& lines)
{
    QByteArray printed;
    for (qsizetype i = std::max<qsizetype>(0, lines.size() - lineLimit); i < lines.size(); ++i)
        printed += lines[i].left(lengthLimit).toUtf8() + '\n';
    std::lock_guard lock(mutex_);
    keep(std::move(printed));
}

void RecentLines::addPrinted(const QByteArray& lines)
{
    std::lock_guard lock(mutex_);
    keep(lines.size() > sizeLimit ? lines.right(sizeLimit) : lines);
}

void RecentLines::clear()
{
    std::lock_guard lock(mutex_);
    pieces_.clear();
    size_ = 0;
}

QStringList RecentLines::newestFirst() const
{
    QByteArray all;
    {
        std::lock_guard lock(mutex_);
        for (const QByteArray& piece : pieces_)
            all += piece;
    }
    if (all.endsWith('\n'))
        all.chop(1);
    QList<QByteArray> lines = all.split('\n');
    QStringList newest;
    for (qsizetype i = lines.size() - 1; i >= 0 && newest.size() < lineLimit; --i)
        newest.append(QString::fromUtf8(lines[i]).left(lengthLimit));
    return newest;
}

void RecentLines::keep(QByteArray lines)
{
    if (lines.isEmpty())
        return;
    size_ += lines.size();
    pieces_.push_back(std::move(lines));
    while (pieces_.size() > 1 && size_ - pieces_.front().size() >= sizeLimit) {
        size_ -= pieces_.front().size();
        pieces_.pop_front();
    }
}
