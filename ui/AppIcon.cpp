#include "AppIcon.h"

#include "engine/Language.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// The sizes window managers and task bars ask for. The Mac takes the bundle's own icon file,
// so there the icon stays empty and nothing is drawn or sent for it.
QList<int> platformIconSizes()
{
    if (QGuiApplication::platformName() == QLatin1String("cocoa"))
        return {};
    return { 16, 32, 48, 64, 128 };
}

}

// The resources live in a static library, so they are registered by hand, once. Outside any
// namespace, so that the registration function's name is the global one.
static QSvgRenderer& iconRenderer()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(ui);
        return true;
    }();
    Q_UNUSED(registered);
    // Parsed once, on the main thread, for every size drawn afterwards.
    static QSvgRenderer renderer(QStringLiteral(":/icons/app.svg"));
    return renderer;
}

static QPixmap appIconPixmap(int size, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    iconRenderer().render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

QIcon appIcon()
{
    static const QIcon icon = [] {
        QIcon drawn;
        for (int size : platformIconSizes())
            drawn.addPixmap(appIconPixmap(size, 1.0));
        return drawn;
    }();
    return icon;
}

AppIconView::AppIconView(int size, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("Quorvale"));
}

void AppIconView::paintEvent(QPaintEvent*)
{
    if (drawn_.isNull() || drawn_.devicePixelRatio() != devicePixelRatioF())
        drawn_ = appIconPixmap(width(), devicePixelRatioF());
    QPainter(this).drawPixmap(0, 0, drawn_);
}

QString applicationTitle()
{
    return L("ตัวติดตั้ง Quorvale", "Quorvale Installer");
}
