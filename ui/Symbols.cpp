/*
 * Builds each symbol as an area in the unit box and fills it with a single colour. Strokes are
 * turned into outlines first, so that marks can be united with a shape or cut out of it.
 * paintSymbol() maps the result into the caller's box, and symbolIcon() uses it to paint on a
 * transparent pixmap.
 */
#include "Symbols.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QtMath>

namespace {

// Shapes are made in a unit box (0 to 1 on both axes) and scaled into the target box.
constexpr double line = 0.09;

// Returns the area the stroke would cover, because the painter fills paths and has no pen.
QPainterPath stroked(const QPainterPath& path, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

QPainterPath disc()
{
    QPainterPath path;
    path.addEllipse(QRectF(0.04, 0.04, 0.92, 0.92));
    return path;
}

QPainterPath ring()
{
    QPainterPath path;
    // The stroke reaches 0.045 to either side, so the ring's outer edge lies at 0.08 - 0.045 =
    // 0.035, close to the disc's 0.04.
    path.addEllipse(QRectF(0.08, 0.08, 0.84, 0.84));
    return stroked(path, line);
}

QPainterPath octagon()
{
    QPainterPath path;
    for (int corner = 0; corner < 8; ++corner) {
        // Starting at 22.5 degrees puts flat sides, not corners, at the top, bottom, left and
        // right.
        const double angle = qDegreesToRadians(22.5 + 45.0 * corner);
        const QPointF point(0.5 + 0.47 * std::cos(angle), 0.5 + 0.47 * std::sin(angle));
        if (corner == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    // The round-joined stroke softens the corners and adds 0.03, so they reach 0.47 + 0.03 = 0.5
    // from the centre, just inside the unit box.
    return stroked(path, 0.06).united(path);
}

QPainterPath checkmark()
{
    QPainterPath path;
    path.moveTo(0.30, 0.52);
    path.lineTo(0.44, 0.66);
    path.lineTo(0.70, 0.36);
    return stroked(path, line * 1.2);
}

QPainterPath xmark()
{
    QPainterPath path;
    path.moveTo(0.34, 0.34);
    path.lineTo(0.66, 0.66);
    // A second moveTo starts a separate stroke; a lineTo here would join the two bars.
    path.moveTo(0.66, 0.34);
    path.lineTo(0.34, 0.66);
    return stroked(path, line * 1.2);
}

QPainterPath minus()
{
    QPainterPath path;
    path.moveTo(0.30, 0.5);
    path.lineTo(0.70, 0.5);
    return stroked(path, line);
}

QPainterPath triangle()
{
    QPainterPath path;
    path.moveTo(0.22, 0.12);
    path.lineTo(0.86, 0.5);
    path.lineTo(0.22, 0.88);
    path.closeSubpath();
    return stroked(path, 0.08).united(path);
}

QPainterPath shape(Symbol symbol)
{
    switch (symbol) {
    case Symbol::circle: return ring();
    // The mark is a hole, so whatever lies behind the symbol shows through it.
    case Symbol::checkmarkCircleFill: return disc().subtracted(checkmark());
    case Symbol::xmarkOctagonFill: return octagon().subtracted(xmark());
    case Symbol::minusCircle: return ring().united(minus());
    case Symbol::playFill: return triangle();
    }
    return {};
}

}

void paintSymbol(QPainter& painter, Symbol symbol, const QRectF& box, const QColor& color)
{
    // The symbol stays square and centred: a box 20 by 14 gives a side of 14 with 3 free at left
    // and right.
    const double side = std::min(box.width(), box.height());
    QTransform toBox;
    // QTransform applies the later call to the points first: they are scaled, then moved, and
    // (0.5, 0.5) lands on the box's centre.
    toBox.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    toBox.scale(side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(toBox.map(shape(symbol)));
    painter.restore();
}

QSize iconSize(int size, int gap)
{
    return { size + gap, size };
}

QIcon symbolIcon(Symbol symbol, const QColor& color, int size, int gap)
{
    // Without an application object the ratio falls back to 1.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // In device pixels: size 16, gap 4 and ratio 2 make 40 by 32.
    QPixmap pixmap(iconSize(size, gap) * ratio);
    // Set before the painter is made, so that the drawing below can use logical units.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintSymbol(painter, symbol, QRectF(0, 0, size, size), color);
    return QIcon(pixmap);
}
