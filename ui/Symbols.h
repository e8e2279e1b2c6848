// The few system symbols the window shows, drawn in the shapes of the Mac's own: outlines and
// filled shapes with their marks cut out, in one colour.
#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

enum class Symbol { circle, checkmarkCircleFill, xmarkOctagonFill, minusCircle, playFill };

void paintSymbol(QPainter& painter, Symbol symbol, const QRectF& box, const QColor& color);

// The symbol as an icon of the given size, sharp on high-resolution screens, with room to its
// right when it stands before a text. Shown at the size of iconSize().
QIcon symbolIcon(Symbol symbol, const QColor& color, int size, int gap = 0);
QSize iconSize(int size, int gap);
