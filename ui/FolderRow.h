// One folder of the folder box: a caption over the path (shortened in the middle when too
// long), and a button that opens a folder panel, tinted crimson while it asks for attention.
#pragma once

#include <QWidget>

class ElidedLabel;
class QLabel;
class QPushButton;

class FolderRow : public QWidget {
    Q_OBJECT

public:
    FolderRow(const QString& caption, const QString& buttonTitle, QWidget* parent = nullptr);

    void setValue(const QString& value);
    void setHighlight(bool highlight);

    QString caption() const;
    ElidedLabel* value() const { return value_; }
    QPushButton* button() const { return button_; }
    bool highlighted() const { return highlight_; }

signals:
    void pressed();

private:
    QLabel* caption_;
    ElidedLabel* value_;
    QPushButton* button_;
    bool highlight_ = false;
};
