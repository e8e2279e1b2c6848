// The brand colours as Qt colours for the window.
#pragma once

#include "app/Palette.h"

#include <QColor>

inline QColor toColor(Rgb rgb)
{
    return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue));
}
