// Text that wraps onto as many lines as it needs within the width it is given, or onto at most
// a set number of lines, the last one cut short with an ellipsis. It never widens its row, and
// never breaks a range of numbers such as "20–40". Each line is aligned alike, to the leading
// edge unless told otherwise.
#pragma once

#include <QHash>
#include <QStringList>
#include <QWidget>

class WrappedLabel : public QWidget {
    Q_OBJECT

public:
    explicit WrappedLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    // 0: no limit.
    void setMaxLines(int lines);
    // The horizontal alignment of every line within the label's width.
    void setAlignment(Qt::Alignment alignment);
    // The lines as they are drawn at the given width.
    QStringList linesFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QList<std::pair<int, int>> ranges_; // of numbers, such as "20–40", kept on one line
    Qt::Alignment alignment_ = Qt::AlignLeft;
    int maxLines_ = 0;
    // Lines by width: the layout asks for the same widths many times over.
    mutable QHash<int, QStringList> laidOut_;
};
