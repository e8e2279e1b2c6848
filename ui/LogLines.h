// Draws the log's lines, with a rule above the first line of each run that followed another.
// Every line is one row high, but for the one that shows a failure's cause: it wraps within the
// list's width, a long path included, so that none of it is beyond the right edge. Main thread;
// a child of its list.
#pragma once

#include <QStyledItemDelegate>

class QListView;

class LogLines : public QStyledItemDelegate {
public:
    explicit LogLines(QListView* list);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int margin() const;
    void paintWrapped(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    QListView* list_;
};
