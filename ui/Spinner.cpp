/*
 * Draws a faint full ring with a stronger 100-degree arc over it. Showing the widget starts the
 * timer and hiding it stops it; each tick advances the angle and asks for a repaint, so painting
 * only reads the angle.
 */
#include "Spinner.h"

#include <QPainter>
#include <QTimerEvent>

namespace {

constexpr int frameMs = 40;
constexpr int turnPerFrame = 30; // degrees: a full turn in 0.48 s

}

Spinner::Spinner(QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(18);
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = 12;
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    QColor track = palette().color(QPalette::WindowText);
    track.setAlphaF(0.2f);
    painter.setPen(QPen(track, 2));
    painter.drawEllipse(box);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arcs in sixteenths of a degree, counter-clockwise; turn clockwise.
    painter.drawArc(box, -angle_ * 16, 100 * 16);
}

void Spinner::timerEvent(QTimerEvent* event)
{
    // Ticks of other timers belong to the base class.
    if (event->timerId() != timer_.timerId())
        return QWidget::timerEvent(event);
    // The angle stays below 360: after 330 comes 360 % 360 = 0.
    angle_ = (angle_ + turnPerFrame) % 360;
    update();
}

void Spinner::showEvent(QShowEvent* event)
{
    timer_.start(frameMs, this);
    QWidget::showEvent(event);
}

void Spinner::hideEvent(QHideEvent* event)
{
    // The angle is kept, so the next showing goes on from it.
    timer_.stop();
    QWidget::hideEvent(event);
}
