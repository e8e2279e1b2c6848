/*
 * Follows the application's keyboard focus and draws a ring around the focused control. Each focus
 * change goes through follow, which picks the target and installs event filters on it and its
 * parents below the area. place then sets the ring's geometry, and runs again when a watched
 * widget moves, resizes, shows or hides.
 */
#include "FocusRing.h"

#include "Colors.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int ringWidth = 3;
constexpr int gap = 1;           // between the control and the ring
constexpr qreal ringRadius = 8;  // the buttons' corners, grown by the ring

}

FocusRing::FocusRing(QWidget* area)
    : QFocusFrame(area)
    , area_(area)
{
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* focused) { follow(focused); });
}

void FocusRing::follow(QWidget* focused)
{
    // The old filters go first, or widgets of the previous target would go on triggering place. A
    // widget deleted meanwhile reads as null.
    for (const QPointer<QWidget>& widget : std::as_const(watched_)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    watched_.clear();
    // Qt marks the window once the keyboard has moved its focus; a click moves it with a button
    // held down.
    const bool byKeyboard = focused && focused->window()->testAttribute(Qt::WA_KeyboardFocusChange)
        && QGuiApplication::mouseButtons() == Qt::NoButton;
    target_ = byKeyboard && area_->isAncestorOf(focused) ? focused : nullptr;
    for (QWidget* widget = target_; widget && widget != area_; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        watched_.append(widget);
    }
    place();
}

void FocusRing::place()
{
    // While hidden, the ring keeps its target and filters, so a later Show event brings it back.
    if (!target_ || !target_->isVisibleTo(area_)) {
        hide();
        return;
    }
    // 1 + 3 = 4 pixels on each side: a control of 100 by 24 gets a ring widget of 108 by 32.
    const int out = gap + ringWidth;
    setGeometry(QRect(target_->mapTo(area_, QPoint(0, 0)), target_->size()).adjusted(-out, -out, out, out));
    raise();
    show();
    update();
}

bool FocusRing::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        place();
        break;
    default:
        break;
    }
    return false;
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on its path, so an inset of 1.5 keeps the whole stroke inside the widget.
    const qreal half = ringWidth / 2.0;
    QPainterPath ring;
    ring.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), ringRadius, ringRadius);
    painter.setPen(QPen(colors::gold(), ringWidth));
    painter.drawPath(ring);
}
