// The focus ring: drawn around the control that has the keyboard focus, just outside it, in
// the window's accent colour, as the Mac draws its own. The controls' own marks are dim lines
// inside them, which a crimson button hides. Shown once the focus moves by the keyboard (Tab,
// Shift-Tab) in its window, and follows the control as the window's layout moves it. A focus
// frame, so that screen readers pass over it. Main thread; a child of the area it rings in.
#pragma once

#include <QFocusFrame>
#include <QList>
#include <QPointer>

class FocusRing : public QFocusFrame {
    Q_OBJECT

public:
    explicit FocusRing(QWidget* area);

    // The control ringed now, or nothing.
    QWidget* ringed() const { return target_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused);
    void place();

    QWidget* area_;
    QPointer<QWidget> target_;
    // The control and the widgets between it and the area, whose moves move the ring.
    QList<QPointer<QWidget>> watched_;
};
