// The application's own icon, drawn from the SVG resource: in the window's header and as the
// icon of the application and its window.
#pragma once

#include <QIcon>
#include <QPixmap>

QPixmap appIconPixmap(int size, qreal devicePixelRatio);
QIcon appIcon();
