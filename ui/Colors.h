// The window's colours: the brand colours and the dark system colours the view uses.
#pragma once

#include "Palette.h"

#include <QColor>

inline QColor toColor(Rgb rgb)
{
    return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue));
}

namespace colors {

inline QColor gold() { return toColor(::gold); }
inline QColor goldLight() { return toColor(::goldLight); }
inline QColor crimson() { return toColor(::crimson); }

// The dark appearance's secondary text, system red and system green.
inline QColor secondary() { return QColor(235, 235, 245, 153); }
inline QColor red() { return QColor(255, 69, 58); }
inline QColor green() { return QColor(48, 209, 88); }

// The log panel's background: black at 35 % opacity.
inline QColor shade() { return QColor::fromRgbF(0, 0, 0, 0.35f); }

// "#rrggbb" or "rgba(…)" for style sheets.
QString css(const QColor& color);

}

class QWidget;

// Draws the widget's text in this colour.
void setTextColor(QWidget& widget, const QColor& color);
