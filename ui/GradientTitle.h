// The product's name in the serif title font, filled with a gradient from light gold at the
// top to gold at the bottom.
#pragma once

#include <QWidget>

class GradientTitle : public QWidget {
    Q_OBJECT

public:
    explicit GradientTitle(const QString& text, QWidget* parent = nullptr);

    QString text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};
