/*
 * Chooses between two layouts by the model's causeRole: ordinary rows go to the base delegate, the
 * cause's row is measured and painted here. sizeHint() and paintWrapped() share wrapFlags and
 * margin(), and must go on doing so, or the text would wrap differently from the height reserved
 * for it.
 */
#include "LogLines.h"

#include "Colors.h"
#include "LogModel.h"

#include <QListView>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

// How the cause's line wraps: at a space where there is one, anywhere in a long path.
constexpr int wrapFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere;

}

LogLines::LogLines(QListView* list)
    : QStyledItemDelegate(list)
    , list_(list)
{
}

QSize LogLines::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize line = QStyledItemDelegate::sizeHint(option, index);
    if (!index.data(LogModel::causeRole).toBool())
        return line;
    const int width = list_->viewport()->width();
    // The height of 1 << 20 is just room enough that only the width limits the text.
    const QRect wrapped = option.fontMetrics.boundingRect(QRect(0, 0, width - 2 * margin(), 1 << 20), wrapFlags,
                                                          index.data().toString());
    // Keeps a one-line row's padding: with a row of 20, a font height of 16 and wrapped text 48
    // high, the row becomes 48 + 20 - 16 = 52.
    return QSize(width, std::max(line.height(), wrapped.height() + line.height() - option.fontMetrics.height()));
}

void LogLines::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.data(LogModel::causeRole).toBool())
        paintWrapped(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);
    if (!index.data(LogModel::startsRunRole).toBool())
        return;
    // Drawn after the row, so that its background can't cover the rule; the pen is restored for
    // the rows painted next.
    painter->save();
    painter->setPen(QPen(colors::secondary(), 1));
    const int y = option.rect.top();
    painter->drawLine(option.rect.left(), y, option.rect.right(), y);
    painter->restore();
}

int LogLines::margin() const
{
    return list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1;
}

// The row's background and selection as Qt draws them, and the text wrapped over it.
void LogLines::paintWrapped(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem row(option);
    initStyleOption(&row, index);
    const QString text = row.text;
    // With its text emptied the style draws only the background and selection; otherwise the
    // unwrapped line would show beneath the wrapped one.
    row.text.clear();
    list_->style()->drawControl(QStyle::CE_ItemViewItem, &row, painter, list_);
    painter->save();
    const bool selected = row.state & QStyle::State_Selected;
    painter->setPen(row.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(row.font);
    // As far down as the text of a one-line row.
    const int top = (QStyledItemDelegate::sizeHint(option, index).height() - option.fontMetrics.height()) / 2;
    painter->drawText(row.rect.adjusted(margin(), top, -margin(), 0), wrapFlags, text);
    painter->restore();
}
