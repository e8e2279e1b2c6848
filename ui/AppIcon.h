// The application's own icon, drawn from the SVG resource: in the window's header and as the
// icon of the application and its window.
#pragma once

#include <QIcon>
#include <QPixmap>

// Main thread only, once a QGuiApplication exists.
QPixmap appIconPixmap(int size, qreal devicePixelRatio);
// Drawn once, at the sizes the platform shows; empty where the platform takes its own file.
QIcon appIcon();
