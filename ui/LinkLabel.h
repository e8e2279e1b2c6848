// A line of text that acts as a link: drawn in the brand's gold, opened by a click or, once it
// has the focus (underlined then), by Space, as a button is; Return stays the window's main
// button. Plain text, so that it needs none of the rich-text machinery before the window
// first appears.
#pragma once

#include <QLabel>

class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void activated();

protected:
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setUnderlined(bool underlined);

    bool pressed_ = false;
};
