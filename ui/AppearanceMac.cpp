#include "AppearancePlatform.h"

#include <QApplication>
#include <QStyleHints>

bool useSystemDarkStyle([[maybe_unused]] QApplication& app)
{
    // Only the Mac's own platform draws the system's dark appearance: the offscreen one (tests,
    // the screenshots a Mac runner keeps) ignores the request, so it gets Fusion's dark colours
    // like any other system. The Mac's style can be asked for it from Qt 6.8 on.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (QGuiApplication::platformName() != QLatin1String("cocoa"))
        return false;
    app.styleHints()->setColorScheme(Qt::ColorScheme::Dark);
    return true;
#else
    return false;
#endif
}
