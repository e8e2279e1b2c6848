#include "AppIcon.h"

#include <QPainter>
#include <QSvgRenderer>

// The resources live in a static library, so they are registered by hand, once. Outside any
// namespace, so that the registration function's name is the global one.
static QString iconPath()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(ui);
        return true;
    }();
    Q_UNUSED(registered);
    return QStringLiteral(":/icons/app.svg");
}

QPixmap appIconPixmap(int size, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(iconPath());
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

QIcon appIcon()
{
    QIcon icon;
    for (int size : { 16, 32, 64, 128, 256, 512 })
        icon.addPixmap(appIconPixmap(size, 1.0));
    return icon;
}
