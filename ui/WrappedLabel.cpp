#include "WrappedLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <QRegularExpression>
#include <QTextLayout>

namespace {

// Where each range of numbers such as "20–40" begins and ends.
QList<std::pair<int, int>> numberRanges(const QString& text)
{
    static const QRegularExpression range(QStringLiteral("\\d+\u2013\\d+"));
    QList<std::pair<int, int>> found;
    for (const QRegularExpressionMatch& match : range.globalMatch(text))
        found.append({ int(match.capturedStart()), int(match.capturedEnd()) });
    return found;
}

// A line that would end inside a range of numbers ends before it instead, unless the range
// begins the line. (A word joiner cannot do this: Thai text is broken by a dictionary of its
// own, which breaks after a dash between digits all the same.)
void endBeforeRanges(QTextLine& line, const QList<std::pair<int, int>>& ranges)
{
    const int end = line.textStart() + line.textLength();
    for (const auto& [from, to] : ranges) {
        if (from > line.textStart() && from < end && end < to) {
            line.setLineWidth(line.cursorToX(from));
            return;
        }
    }
}

}

WrappedLabel::WrappedLabel(QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrappedLabel::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    ranges_ = numberRanges(text);
    laidOut_.clear();
    setAccessibleName(text);
    updateGeometry();
    update();
}

void WrappedLabel::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void WrappedLabel::setMaxLines(int lines)
{
    maxLines_ = lines;
    laidOut_.clear();
    updateGeometry();
}

QStringList WrappedLabel::linesFor(int width) const
{
    if (const auto known = laidOut_.constFind(width); known != laidOut_.constEnd())
        return *known;
    QTextLayout layout(text_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        endBeforeRanges(line, ranges_);
        if (maxLines_ > 0 && lines.size() == maxLines_ - 1) {
            const QString rest = text_.mid(line.textStart()).simplified();
            lines.append(fontMetrics().elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(text_.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    if (laidOut_.size() >= 16)
        laidOut_.clear();
    laidOut_.insert(width, lines);
    return lines;
}

int WrappedLabel::heightForWidth(int width) const
{
    return int(linesFor(width).size()) * fontMetrics().lineSpacing();
}

QSize WrappedLabel::sizeHint() const
{
    // Rounded up, so that a line that fits is never wrapped by a fraction of a point.
    const int width = qCeil(QFontMetricsF(font()).horizontalAdvance(text_)) + 1;
    return { width, heightForWidth(width) };
}

QSize WrappedLabel::minimumSizeHint() const
{
    return { 0, text_.isEmpty() ? 0 : fontMetrics().lineSpacing() };
}

void WrappedLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        laidOut_.clear();
    QWidget::changeEvent(event);
}

void WrappedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int step = fontMetrics().lineSpacing();
    int top = 0;
    for (const QString& line : linesFor(width())) {
        painter.drawText(QRect(0, top, width(), step), alignment_ | Qt::AlignVCenter, line);
        top += step;
    }
}
